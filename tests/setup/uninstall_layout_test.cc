/*
 * Checks that the uninstall window's texts don't run into what is placed below them, whatever the
 * language, scale or number of wrapped lines. Each test lays out a page with real font
 * measurements, then measures the same texts again through drawn_bottom and walks down the page,
 * comparing each part's top with the end of the text above it. Layout positions are in units and
 * Pango measures in pixels, so the frame's scale converts between them. The wrap widths written in
 * the tests must equal those the layout uses, or the two would count different lines.
 */
#include "setup/uninstall_layout.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/font_families.h"
#include "platform/ui/pango_text_measure.h"
#include "tests/support/toolkit_leaks.h"

namespace zephrakon::setup {
namespace {

// Where `text` really ends when drawn from `top` at `width` units, measured here, apart from the
// layout's own arithmetic.
int drawn_bottom(platform::PangoTextMeasure& measure, const WizardFrame& frame, int top, int width,
                 const std::string& text, LabelFont font)
{
    const auto reading =
        frame.right_to_left ? platform::TextReading::right_to_left : platform::TextReading::left_to_right;
    // The width goes to pixels before measuring: 520 units at scale 1.5 wrap at 780 pixels. The
    // reading direction is passed too, so right-to-left text is measured as it's drawn.
    const int pixels =
        measure.wrapped_height(text, label_font(frame, font), static_cast<int>(width * frame.scale), reading);
    // Back to units, rounded up so that a partly used unit counts as covered: 50 pixels at 1.5 are
    // 33.3 units, taken as 34.
    return top + static_cast<int>(std::ceil(pixels / frame.scale));
}

// The frame's width is in pixels, so it grows with the scale, while the positions compared in the
// tests stay in units. A scale of 1.0 stands for 96 dpi and 1.5 for 144.
WizardFrame frame_of(SetupLanguage language, double scale)
{
    WizardFrame frame;
    frame.scale = scale;
    frame.width = static_cast<int>(std::lround(WindowUnitsWide * scale));
    frame.right_to_left = is_right_to_left(language);
    frame.language = language;
    return frame;
}

TEST(UninstallLayout, TheBoxesStartBelowTheIntroAndTheDetailsAsTheyWrap)
{
    // With the font missing, another one would be substituted, with other widths and line breaks,
    // and the rows would no longer test the intended wrapping.
    ASSERT_TRUE(platform::font_installed("Noto Sans Arabic UI")) << "fonts-noto-core isn't installed; scripts/setup "
                                                                    "installs it";
    const std::string long_intro =
        "Zephrakon stops every project you have, then its services, then removes the program, the menu entry, the "
        "command and the start at login from this computer, and last the certificate from your browsers.";
    const std::string long_detail = "/home/you/Zephrakon/projects, moved to the Trash. Projects you added from other "
                                    "folders are never touched, nor anything outside them.";
    const struct {
        const char* name;
        SetupLanguage language;
        std::string intro;
        double scale;
    } rows[] = {
        {"English intro", SetupLanguage::english,
         std::string(setup_text(SetupLanguage::english, SetupText::remove_lead)), 1.0},
        {"English intro at 144 dpi", SetupLanguage::english,
         std::string(setup_text(SetupLanguage::english, SetupText::remove_lead)), 1.5},
        {"Arabic intro", SetupLanguage::arabic, std::string(setup_text(SetupLanguage::arabic, SetupText::remove_lead)),
         1.0},
        {"Kurdish intro", SetupLanguage::central_kurdish,
         std::string(setup_text(SetupLanguage::central_kurdish, SetupText::remove_lead)), 1.0},
        {"short intro", SetupLanguage::english, "Bye.", 1.0},
        {"long intro", SetupLanguage::english, long_intro, 1.0},
        {"long intro at 144 dpi", SetupLanguage::english, long_intro, 1.5},
    };
    // The long detail sits in the middle, so the box after it has to move down by the extra lines.
    // The bits 1, 4, 2 are out of order on purpose of the list's position: rectangles are matched
    // to choices by index, not by bit.
    const std::vector<UninstallChoiceState> choices{
        {1, "Downloaded runtimes and caches", "PHP and the web servers · 412 MB.", true},
        {4, "The projects folder", long_detail, false},
        {2, "Databases", "38 MB.", false},
    };
    test::pass_over_toolkit_leaks();
    platform::PangoTextMeasure measure;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const WizardFrame frame = frame_of(row.language, row.scale);
        const std::string note(setup_text(row.language, SetupText::always_removed));
        const ChoicesLayout layout = lay_out_choices(
            measure, frame,
            {setup_text(row.language, SetupText::remove_heading), row.intro, note, "Also delete", choices});
        const int intro_end = drawn_bottom(measure, frame, layout.lead.top, 520, row.intro, LabelFont::lead);
        // The text's own rectangle may end exactly where the text does, but the box below must
        // start strictly after it, so that they never touch.
        EXPECT_GE(layout.lead.bottom, intro_end);
        EXPECT_GT(layout.note_box.top, intro_end);
        // The note wraps at 466 units, narrower than the intro's 520, because it's set inside a
        // box; the box has to reach past its last line.
        EXPECT_GT(layout.note_box.bottom, drawn_bottom(measure, frame, layout.note.top, 466, note, LabelFont::small));
        EXPECT_GT(layout.card.top, layout.note_box.bottom);
        ASSERT_EQ(layout.choices.size(), choices.size());
        // Holds the lowest point used so far. It starts at the card's top edge, so the first check
        // box must lie inside the card.
        int above = layout.card.top;
        for (std::size_t index = 0; index < choices.size(); ++index) {
            SCOPED_TRACE(choices[index].label);
            const ChoiceRects& rects = layout.choices[index];
            EXPECT_GT(rects.check.top, above);
            EXPECT_GE(rects.detail.top, rects.check.bottom);
            // Moved on to where this detail's text really ends, not to its rectangle's bottom. A
            // rectangle that is too short then fails on the next line and can't hide an overlap
            // with the following choice.
            above = drawn_bottom(measure, frame, rects.detail.top, 462, choices[index].detail, LabelFont::small);
            EXPECT_GE(rects.detail.bottom, above);
        }
        // After the loop `above` is the end of the last detail, so this checks that the card
        // encloses all the choices.
        EXPECT_GT(layout.card.bottom, above);
    }
}

TEST(UninstallLayout, TheResultPagesBoxAndProblemsStartBelowWhatWentAndWhatStayed)
{
    const std::string long_deleted = "The programs, the menu entry, the zeph command, the start at login, the "
                                     "certificate in your browsers, the downloaded runtimes and caches and every "
                                     "project's database were deleted.";
    const struct {
        const char* name;
        SetupLanguage language;
        std::string deleted;
        std::string kept;
        // Whether a link follows the kept text inside the box; the check for it applies only where
        // something was kept.
        bool link;
        double scale;
    } rows[] = {
        {"one line each", SetupLanguage::english, "Databases were deleted too.", "Databases: /d/z", true, 1.0},
        {"three lines deleted", SetupLanguage::english, long_deleted, "Databases: /d/z", true, 1.0},
        {"three lines deleted at 144 dpi", SetupLanguage::arabic, long_deleted, "Databases: /d/z", false, 1.5},
        {"three kept lines", SetupLanguage::central_kurdish, "Databases were deleted too.",
         "Your projects folder\nDatabases: /d/z\nDownloaded runtimes: /d/z/runtimes", true, 1.0},
        {"nothing kept", SetupLanguage::english, long_deleted, "", false, 1.0},
    };
    test::pass_over_toolkit_leaks();
    platform::PangoTextMeasure measure;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const WizardFrame frame = frame_of(row.language, row.scale);
        const std::string heading(setup_text(row.language, SetupText::removed_heading));
        const std::string kept_heading(setup_text(row.language, SetupText::kept_heading));
        const RemovedLayout layout = lay_out_removed(
            measure, frame, {heading, row.deleted, kept_heading, row.kept, row.link, "The PATH block stayed."});
        const int deleted_end = drawn_bottom(measure, frame, layout.deleted.top, 520, row.deleted, LabelFont::lead);
        // The heading is measured from a top of 176 units, written here as a number, so it has to
        // follow any move of the heading on this page.
        EXPECT_GE(layout.deleted.top, drawn_bottom(measure, frame, 176, 520, heading, LabelFont::heading));
        // With nothing kept the whole box is skipped, and the problems are compared directly with
        // the end of the deleted text.
        int above = deleted_end;
        if (!row.kept.empty()) {
            EXPECT_GT(layout.box.top, deleted_end);
            EXPECT_GT(layout.kept_heading.top, layout.box.top);
            EXPECT_GE(layout.kept.top,
                      drawn_bottom(measure, frame, layout.kept_heading.top, 488, kept_heading, LabelFont::small_bold));
            // The kept text is measured with its line breaks, so three short lines push the link
            // and the box's edge down just as wrapping would.
            above = drawn_bottom(measure, frame, layout.kept.top, 488, row.kept, LabelFont::small);
            if (row.link) {
                EXPECT_GT(layout.link.top, above);
                // With a link the box must reach past the link; without one `above` stays at the
                // end of the kept text, and the box must clear that.
                above = layout.link.bottom;
            }
            EXPECT_GT(layout.box.bottom, above);
            above = layout.box.bottom;
        }
        EXPECT_GT(layout.problems.top, above);
    }
}

TEST(UninstallLayout, TheMessageBodyStartsBelowItsHeadingsLastLine)
{
    const struct {
        const char* name;
        SetupLanguage language;
        std::string heading;
    } rows[] = {
        {"one line", SetupLanguage::english, "Zephrakon's program wasn't removed"},
        {"two lines", SetupLanguage::english, "Zephrakon's program and its service weren't removed from this computer"},
        {"two lines in Arabic", SetupLanguage::arabic,
         "لم يُزَل برنامج Zephrakon ولا خدماته من هذا الحاسوب، وبقيت ملفاته في مجلده كما كانت"},
    };
    test::pass_over_toolkit_leaks();
    platform::PangoTextMeasure measure;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const WizardFrame frame = frame_of(row.language, 1.0);
        const MessageLayout layout = lay_out_message(measure, frame, row.heading);
        // A heading of two lines has to push the body down, so the body's top is compared with the
        // heading's measured end and not with a fixed position.
        EXPECT_GT(layout.body.top,
                  drawn_bottom(measure, frame, layout.heading.top, 520, row.heading, LabelFont::heading));
        // Being pushed down mustn't use up the body's height: its rectangle still needs room for
        // text.
        EXPECT_GT(layout.body.bottom, layout.body.top);
    }
}

}  // namespace
}  // namespace zephrakon::setup
