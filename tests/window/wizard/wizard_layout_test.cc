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

}  // namespace
}  // namespace zephrakon::window
