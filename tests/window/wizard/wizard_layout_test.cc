#include "window/wizard/wizard_layout.h"

#include <gtest/gtest.h>

#include "tests/window/shell/fake_text_measure.h"

namespace zephrakon::window {
namespace {

TEST(WizardLayout, CardsFillColumnsThatFitAndRowsThatFitAndHitTheirTemplate)
{
    test::FakeTextMeasure measure;
    UiFonts fonts;
    WizardState state;
    state.open = true;
    std::vector<TemplateInfo> templates(8);
    templates[0].chips = {"PHP", "MariaDB", "a-very-long-chip-that-does-not-fit"};
    WizardGeometry g{700, 500, 96, false, &measure, &fonts, UiLanguage::english};
    auto l = lay_out_wizard(g, {&state, &templates, true, false, ""});
    EXPECT_EQ(l.columns, 3);        // (604 + 12) / 192
    ASSERT_EQ(l.cards.size(), 3u);  // 500 high: no room for a second row
    EXPECT_EQ(l.cards[1], (Rect{48 + 205, 150, 48 + 205 + 193, 290}));
    EXPECT_EQ(wizard_hit_test(l, 48 + 210, 200), (WizardItem{WizardHit::card, 1}));
    EXPECT_EQ(wizard_hit_test(l, 48 + 200, 200), WizardItem{});  // the gap between cards
    EXPECT_EQ(template_chip_rects(g, l.cards[0], templates[0]).size(), 2u);
    EXPECT_FALSE(l.from_backup.empty());
    g.width = 420;  // add folder and cancel close together: no "From a backup…"
    l = lay_out_wizard(g, {&state, &templates, true, false, ""});
    EXPECT_TRUE(l.from_backup.empty());
    EXPECT_FALSE(l.add_folder.empty());
    state.step = WizardStep::making;
    l = lay_out_wizard(g, {&state, &templates, true, true, ""});
    EXPECT_TRUE(l.primary.empty() && l.back.empty() && l.cancel.empty());
}

// A finished job hides Back only on the making step it belongs to: the record of an earlier
// project's job must not take Back away from the steps of the next wizard.
TEST(WizardLayout, BackShowsOnEveryStepButTheFirstUnlessItsOwnJobIsDone)
{
    test::FakeTextMeasure measure;
    UiFonts fonts;
    std::vector<TemplateInfo> templates(2);
    WizardGeometry g{900, 600, 96, false, &measure, &fonts, UiLanguage::english};
    struct Row {
        const char* name;
        WizardStep step;
        const char* job_state;
        bool back;
    };
    const Row rows[] = {
        {"template step", WizardStep::template_choice, "", false},
        {"name step", WizardStep::name_and_folder, "", true},
        {"name step after an earlier project", WizardStep::name_and_folder, "done", true},
        {"versions step after an earlier project", WizardStep::versions, "done", true},
        {"making step, failed", WizardStep::making, "failed", true},
        {"making step, cancelled", WizardStep::making, "cancelled", true},
        {"making step, done", WizardStep::making, "done", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WizardState state;
        state.open = true;
        state.step = row.step;
        auto l = lay_out_wizard(g, {&state, &templates, true, false, row.job_state});
        EXPECT_EQ(!l.back.empty(), row.back);
        EXPECT_FALSE(l.primary.empty());
    }
}

}  // namespace
}  // namespace zephrakon::window
