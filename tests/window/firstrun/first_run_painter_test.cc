// The first-run page's drawing: its ticks read as ticks in every reading direction.
#include "window/firstrun/first_run_painter.h"

#include <gtest/gtest.h>

#include "tests/support/sample_first_run_page.h"
#include "tests/window/shell/fake_text_measure.h"
#include "tests/window/shell/recording_surface.h"
#include "window/firstrun/first_run_layout.h"

namespace zephrakon::window {
namespace {

using nlohmann::json;

// The ticks the page drew: two joined lines, the short one falling, then the long one rising,
// as (lower end x, upper end x) of the long one.
std::vector<std::pair<double, double>> ticks(const std::vector<test::SurfaceCall>& calls)
{
    std::vector<std::pair<double, double>> found;
    for (std::size_t at = 1; at < calls.size(); ++at) {
        const auto& first = calls[at - 1].rect;
        const auto& second = calls[at].rect;
        if (calls[at - 1].operation != "line" || calls[at].operation != "line")
            continue;
        bool joined = std::abs(first.width - second.x) < 0.01 && std::abs(first.height - second.y) < 0.01;
        bool falls_then_rises = first.height > first.y && second.height < second.y;
        if (joined && falls_then_rises && second.y - second.height > first.height - first.y)
            found.emplace_back(second.x, second.width);
    }
    return found;
}

TEST(FirstRunPainter, TicksAreNotMirroredRightToLeft)
{
    for (bool right_to_left : {false, true}) {
        SCOPED_TRACE(right_to_left);
        test::SampleFirstRunPage sample(right_to_left ? UiLanguage::arabic : UiLanguage::english, 2);
        FirstRunState& state = sample.page.state();
        state.step = 1;
        state.list_state = RuntimeListState::shown;
        // nginx is required (its box ticked and greyed), PHP ticked by default.
        state.choices = runtime_choices(json{{"list", json::object()},
                                             {"available",
                                              {{{"name", "php"}, {"version", "8.5.2"}, {"size", 31457280}},
                                               {{"name", "nginx"}, {"version", "1.27.3"}}}}});
        state.ticks = default_runtime_ticks(state.choices);
        UiFonts fonts;
        test::FakeTextMeasure measure;
        const std::vector<DownloadRow> rows = sample.page.download_states();
        state.layout = first_run_layout(sample.page, rows, {900, 700, 96, 0}, fonts, measure);
        const Palette palette = theme_palette(false);
        FirstRunScene scene;
        scene.page = &sample.page;
        scene.rows = &rows;
        scene.palette = &palette;
        scene.fonts = &fonts;
        test::RecordingSurface surface(900, 700);
        Canvas canvas(surface, 900, right_to_left);
        paint_first_run(canvas, scene, 0);
        const auto drawn = ticks(surface.calls);
        ASSERT_EQ(drawn.size(), 2u);
        for (const auto& [lower, upper] : drawn)
            EXPECT_GT(upper, lower) << "the long stroke of a tick rises to the right";
    }
}

}  // namespace
}  // namespace zephrakon::window
