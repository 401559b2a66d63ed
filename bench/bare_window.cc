// The floor for bench/window-start: a window of the main window's size through the same window
// layer, painted with its background alone, with the same --measure probe as Zephrakon.
#include <cstdio>
#include <string>

#include "core/files/file_io.h"
#include "platform/process/own_process.h"
#include "platform/ui/native_window.h"
#include "platform/ui/ui_loop.h"
#include "platform/ui/window_messages.h"
#include "window/main/window_start.h"
#include "window/shell/canvas.h"

namespace {

using namespace zephrakon;

// The first paint notes the process's age and sets a timer; two seconds later its tick reads the
// memory figures, writes the report and ends the loop. Only then does main read written.
class BareWindow final : public platform::WindowHandler {
public:
    BareWindow(platform::UiLoop& loop, std::string report)
        : loop_(loop)
        , report_(std::move(report))
    {
    }

    std::int64_t window_proc(platform::NativeWindow& window, std::uint32_t message, std::uint64_t wparam,
                             std::int64_t) override
    {
        if (message == platform::WM_PAINT) {
            window::Canvas canvas(*window.paint_surface(), window.client_width(), false);
            canvas.fill_rect({0, 0, window.client_width(), window.client_height()}, 0xF3F3F3);
            // A window can be asked to paint again. The flag keeps a later paint from overwriting
            // the first time or setting the timer anew.
            if (!painted_) {
                painted_ = true;
                report.first_window_ms = platform::own_process_age_ms().value_or(0);
                window.set_timer(1, 2000);
            }
        } else if (message == platform::WM_TIMER && wparam == 1) {
            window.kill_timer(1);
            report.private_bytes = platform::own_private_memory_bytes().value_or(0);
            report.working_set_bytes = platform::own_working_set_bytes().value_or(0);
            // Stored before the loop is told to quit, since main turns it into the exit code once
            // run returns.
            written = core::write_text_file(report_, window::measure_report_line(report)).ok();
            loop_.quit();
        }
        return 0;
    }

    window::MeasureReport report;
    bool written = false;

private:
    platform::UiLoop& loop_;
    std::string report_;
    bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || std::string(argv[1]) != "--measure") {
        std::fprintf(stderr, "usage: bare_window --measure FILE\n");
        return 2;
    }
    auto loop = platform::UiLoop::create();
    if (!loop) {
        std::fprintf(stderr, "bare_window: %s\n", loop.error().c_str());
        return 1;
    }
    // Declared after the loop, which it refers to, and before the window that calls it. Locals are
    // destroyed in reverse order, so the window goes first, then the handler, then the loop.
    BareWindow handler(*loop, argv[2]);
    platform::WindowOptions options;
    options.title = "Zephrakon";
    options.width = 1120;
    options.height = 720;
    auto created = platform::NativeWindow::create(handler, options);
    if (!created) {
        std::fprintf(stderr, "bare_window: %s\n", created.error().c_str());
        return 1;
    }
    auto& window = *created;
    window->show(platform::ShowState::normal);
    loop->run();
    // A loop that ended before the tick, or a report that couldn't be written, leaves written
    // false and gives 1, which tells the calling script that there are no figures.
    return handler.written ? 0 : 1;
}
