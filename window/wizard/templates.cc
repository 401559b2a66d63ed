/*
 * Converts the service's template entries into the form the wizard shows, in the window's
 * language, and proposes a free name for a project made from one. Entries go through template_info
 * one by one; those it rejects are left out and the rest keep their order.
 */
#include "window/wizard/templates.h"

#include "core/encodings/base64_hex.h"
#include "window/projects/project_rules.h"

namespace zephrakon::window {

namespace {

// The highest number tried after a template's id before propose_project_name gives up.
constexpr int LastNumber = 999;

std::optional<TemplateInfo> template_info(client::TemplateEntry entry, UiLanguage language)
{
    TemplateInfo item;
    item.id = std::move(entry.id);
    item.title = localized_text(entry.title, language);
    // An entry without an id, or without a title in either the window's language or English, is
    // dropped as a whole. Other missing fields don't reject it.
    if (item.id.empty() || item.title.empty())
        return std::nullopt;
    item.description = localized_text(entry.description, language);
    item.mark = std::move(entry.mark);
    item.mark_bg = parse_hex_colour(entry.mark_bg);
    item.mark_fg = parse_hex_colour(entry.mark_fg);
    item.chips = std::move(entry.chips);
    item.config = std::move(entry.config);
    item.php_declared = entry.php_declared;
    item.studio = entry.studio;
    return item;
}

}  // namespace

std::vector<TemplateInfo> read_templates(std::vector<client::TemplateEntry> entries, UiLanguage language)
{
    std::vector<TemplateInfo> templates;
    for (client::TemplateEntry& entry : entries)
        if (auto item = template_info(std::move(entry), language))
            templates.push_back(std::move(*item));
    return templates;
}

std::vector<TemplateInfo> read_templates_reply(const nlohmann::json& result, UiLanguage language)
{
    return read_templates(client::read_templates_list(result), language);
}

std::string localized_text(const client::LocalizedText& texts, UiLanguage language)
{
    // The window's language is tried first, then English. An empty text counts as missing, so it
    // falls through to the next language.
    for (const std::string_view code : {language_code(language), std::string_view("en")}) {
        const auto found = texts.find(std::string(code));
        if (found != texts.end() && !found->second.empty())
            return found->second;
    }
    return {};
}

// Accepts only '#' and six hex digits: "#1E90FF" gives 0x1E90FF. Anything else gives 0, which is
// also the result for "#000000", so a caller can't tell the two apart.
std::uint32_t parse_hex_colour(const std::string& text)
{
    if (text.size() != 7 || text[0] != '#')
        return 0;
    std::uint32_t colour = 0;
    for (std::size_t index = 1; index < text.size(); ++index) {
        const int digit = core::hex_value(text[index]);
        if (digit < 0)
            return 0;
        // Each digit shifts the earlier ones up by four bits; six digits fill 24 bits, so this
        // can't overflow.
        colour = colour * 16 + static_cast<std::uint32_t>(digit);
    }
    return colour;
}

// The plain id comes first, then numbers from 2: with "blog" and "blog-2" taken, the proposal is
// "blog-3".
std::string propose_project_name(const TemplateInfo& item, const std::vector<ProjectInfo>& projects)
{
    if (!project_name_taken(projects, item.id))
        return item.id;
    for (int number = 2; number <= LastNumber; ++number) {
        std::string name = item.id + "-" + std::to_string(number);
        if (!project_name_taken(projects, name))
            return name;
    }
    // With every number up to the limit taken, the id comes back although it is in use, so the
    // result isn't guaranteed to be free.
    return item.id;
}

}  // namespace zephrakon::window
