#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/ui/text_measure.h"
#include "setup/uninstall_choices.h"
#include "setup/wizard_look.h"

// Where the uninstall window's pages put their pieces: each text that wraps is measured, and what
// follows it starts below the height it really takes, in every language and at every scale.
namespace zephrakon::setup {

struct ChoicesTexts {
    std::string_view heading;
    std::string_view lead;  // the intro line under the heading
    std::string_view note;  // what is always removed, in the quiet box
    std::string_view also;  // the "Also delete" caption
    std::span<const UninstallChoiceState> choices;
};

struct ChoiceRects {
    UnitRect check;   // the check box with its label
    UnitRect detail;  // the line under it
    friend bool operator==(const ChoiceRects&, const ChoiceRects&) = default;
};

struct ChoicesLayout {
    UnitRect heading;
    UnitRect lead;
    UnitRect note_box;
    int note_icon_top = 0;
    UnitRect note;
    UnitRect also;
    UnitRect card;
    std::vector<ChoiceRects> choices;
    friend bool operator==(const ChoicesLayout&, const ChoicesLayout&) = default;
};

// Each rectangle's bottom is the measured end of its text; the boxes enclose what they hold.
[[nodiscard]] ChoicesLayout lay_out_choices(platform::TextMeasure& measure, const WizardFrame& frame,
                                            const ChoicesTexts& texts);

struct RemovedTexts {
    std::string_view heading;
    std::string_view deleted;  // what went, under the heading
    std::string_view kept_heading;
    std::string_view kept;  // one item a line; empty: no box
    bool folder_link = false;
    std::string_view problems;
};

struct RemovedLayout {
    UnitRect heading;
    UnitRect deleted;
    UnitRect box;  // none (all zero) when nothing was kept
    UnitRect kept_heading;
    UnitRect kept;
    UnitRect link;  // none when there is no folder to open
    UnitRect problems;
};

// The result page of a removal that went through.
[[nodiscard]] RemovedLayout lay_out_removed(platform::TextMeasure& measure, const WizardFrame& frame,
                                            const RemovedTexts& texts);

// The message page: the heading, then the body from below its last line to the footer.
struct MessageLayout {
    UnitRect heading;
    UnitRect body;
};
[[nodiscard]] MessageLayout lay_out_message(platform::TextMeasure& measure, const WizardFrame& frame,
                                            std::string_view heading);

}  // namespace zephrakon::setup
