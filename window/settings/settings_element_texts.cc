// The names the settings window gives its reset links and runtime rows, and its scroll figures.
#include <algorithm>

#include "core/encodings/text_direction.h"
#include "window/access/element_texts.h"
#include "window/settings/settings_elements.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

// The controls are stripped after formatting, so those from the table's text and from `name` both
// go.
std::string reset_text(std::string_view name, UiLanguage language)
{
    return core::strip_bidi_controls(ui_text_format(language, UiTextId::element_reset, {std::string(name)}));
}

std::string label_with_value(std::string_view label, const RuntimeRow& row)
{
    const auto& version = row.version;
    // With label "PHP", "8.3.12" gives "PHP 8.3.12", while a version starting with a letter is
    // returned without the label.
    if (!version.empty() && version[0] >= '0' && version[0] <= '9' && !label.empty())
        return std::string(label) + " " + version;
    return version;
}

std::string runtime_row_text(std::string_view label, const RuntimeRow& row, std::string_view state_text,
                             UiLanguage language)
{
    std::vector<std::string> parts{
        label_with_value(label, row),
        std::string(ui_text(language, row.installed ? UiTextId::installed : UiTextId::element_not_installed))};
    // "Always used" wins over "Default", and a default row that isn't installed gets neither.
    if (row.always_used)
        parts.emplace_back(ui_text(language, UiTextId::always_used));
    else if (row.installed && row.is_default)
        parts.emplace_back(ui_text(language, UiTextId::runtimes_default));
    parts.emplace_back(state_text);
    return access::join_texts(language, parts);
}

double scroll_percent(std::int32_t position, std::int32_t content_height, std::int32_t view_height)
{
    // Widened to 64 bits before the subtraction, so extreme heights can't overflow.
    auto most = static_cast<std::int64_t>(content_height) - view_height;
    if (most < 1)
        return -1.0;
    // With content 1500 and view 500, `most` is 1000: position 250 gives 25, and 1200 is clamped
    // to 100.
    return static_cast<double>(std::clamp<std::int64_t>(position, 0, most)) * 100.0 / static_cast<double>(most);
}

double view_size_percent(std::int32_t content_height, std::int32_t view_height)
{
    // The first test also keeps zero out of the divisor; view 300 of content 1200 gives 25.
    if (content_height > 0 && view_height < content_height)
        return static_cast<double>(view_height) * 100.0 / content_height;
    return 100.0;
}

}  // namespace zephrakon::window
