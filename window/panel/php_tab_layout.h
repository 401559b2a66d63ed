#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/text_measure.h"
#include "window/panel/php_card.h"
#include "window/panel/php_edits.h"
#include "window/shell/rect.h"
#include "window/shell/ui_fonts.h"
#include "window/shell/ui_language.h"

// Where the PHP tab's parts lie inside the panel's viewport: the title, the settings button, the
// extension chips with "Change…", the grid of php.ini lines with their hints, the note, the status
// and the three buttons. Client pixels of a left-to-right layout.
namespace zephrakon::window {

struct PhpTabSource {
    std::string name;  // the panel's project
    Rect panel;
    Rect viewport;
    std::int32_t scroll = 0;
    std::int32_t dpi = 96;
    std::string series;
    const PhpCard* card = nullptr;
    std::vector<std::pair<std::string, bool>> chips;  // php_extension_order
    std::vector<std::string> line_names;
    std::string new_line;  // the "name = value" line's text
    std::string status;
    window::UiLanguage language = window::UiLanguage::english;
};

struct PhpTabLayout {
    std::string name;  // empty: no layout
    Rect panel;
    Rect viewport;
    std::int32_t content_height = 0;
    Rect title;
    Rect open_settings;  // empty without a series
    Rect extensions_label;
    Rect extensions_text;
    std::vector<Rect> chips;
    Rect no_changes;
    Rect change;
    Rect ini_label;
    Rect ini_text;
    std::vector<Rect> line_labels;
    std::vector<Rect> line_boxes;
    std::vector<int> line_hint;                       // index into hints, or -1
    std::vector<std::pair<Rect, std::string>> hints;  // "Did you mean" lines
    Rect note;
    Rect status;
    Rect reset;
    Rect discard;
    Rect save;
};

// The hint under a line whose name the series doesn't know; empty when it knows it or no card
// is read.
[[nodiscard]] std::string php_line_hint(const PhpCard* card, const std::string& series, std::string_view name,
                                        window::UiLanguage language);

[[nodiscard]] PhpTabLayout layout_php_tab(const PhpTabSource& source, platform::TextMeasure& measure,
                                          const UiFonts& fonts, bool right_to_left);

}  // namespace zephrakon::window
