#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/text_measure.h"
#include "window/shell/rect.h"
#include "window/shell/ui_fonts.h"
#include "window/shell/ui_text_id.h"
#include "window/wizard/templates.h"
#include "window/wizard/wizard_state.h"

// Where the new-project wizard's parts go in the main window: a card under the top bar with the
// step names, the title, the step's content and a bar of buttons. Lengths are 96-dpi units
// scaled on their own; rectangles are in the window's left-to-right pixels. Pure; UI thread.
namespace zephrakon::window {

// What the layout measures with and what it lays out.
struct WizardGeometry {
    std::int32_t width = 0;  // the client area
    std::int32_t height = 0;
    std::int32_t dpi = 96;
    bool right_to_left = false;
    platform::TextMeasure* measure = nullptr;
    const UiFonts* fonts = nullptr;
    UiLanguage language = UiLanguage::english;
    [[nodiscard]] std::int32_t s(std::int32_t length) const;
    [[nodiscard]] std::int32_t width_of(std::string_view text, const Font& font) const;
};

struct WizardInputs {
    const WizardState* state = nullptr;
    const std::vector<TemplateInfo>* templates = nullptr;
    bool versions_step = false;  // the chosen template has a Versions step
    bool busy = false;           // the creation job still runs
    std::string job_state;       // the creation record's state text
};

// An empty rectangle is a part that isn't shown.
struct WizardLayout {
    Rect card, header, title, bar;
    std::int32_t middle = 0;  // the bar's middle line
    std::vector<Rect> step_names;
    std::size_t highlighted = 0;  // the step name in bold
    Rect primary;
    UiTextId primary_text = UiTextId::next;
    Rect back, cancel, add_folder, from_backup;
    Rect content;
    std::vector<Rect> cards;  // the templates that fit, in list order
    std::int32_t columns = 1;
    Rect name_label, name_box, address, folder_label, browse, folder_box, folder_line;
    std::vector<Rect> menu_labels, menu_boxes;
    Rect note;
    Rect status, log;
};

[[nodiscard]] WizardLayout lay_out_wizard(const WizardGeometry& g, const WizardInputs& in);

// The wizard's item under (x, y), already mirrored; none outside its items.
[[nodiscard]] WizardItem wizard_hit_test(const WizardLayout& layout, std::int32_t x, std::int32_t y);

// The chips of one template card that fit on its bottom line, left to right.
[[nodiscard]] std::vector<Rect> template_chip_rects(const WizardGeometry& g, const Rect& card,
                                                    const TemplateInfo& item);

// Where the name field goes inside the name box.
[[nodiscard]] Rect wizard_name_field_rect(const WizardGeometry& g, const WizardLayout& layout);

}  // namespace zephrakon::window
