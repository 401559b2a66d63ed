#include "window/wizard/templates.h"

#include "core/encodings/json_members.h"
#include "core/protocol/keys.h"
#include "window/projects/project_rules.h"

namespace zephrakon::window {

namespace keys = core::protocol::keys;
using core::text_or_empty;

namespace {

constexpr int kLastNumber = 999;

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

ProjectWants read_config(const nlohmann::json& config)
{
    ProjectWants wants;
    wants.php = text_or_empty(config, keys::Php);
    wants.node = text_or_empty(config, keys::Node);
    wants.python = text_or_empty(config, keys::Python);
    wants.database = text_or_empty(config, keys::Database);
    wants.web = text_or_empty(config, keys::Web) == "apache" ? "apache" : "nginx";
    return wants;
}

std::optional<TemplateInfo> read_template(const nlohmann::json& element, UiLanguage language)
{
    TemplateInfo item;
    item.id = text_or_empty(element, keys::Id);
    if (element.is_object() && element.contains(keys::Title))
        item.title = localized_text(element[keys::Title], language);
    if (item.id.empty() || item.title.empty())
        return std::nullopt;
    if (element.contains(keys::Description))
        item.description = localized_text(element[keys::Description], language);
    item.mark = text_or_empty(element, keys::Mark);
    item.mark_bg = parse_hex_colour(text_or_empty(element, keys::MarkBg));
    item.mark_fg = parse_hex_colour(text_or_empty(element, keys::MarkFg));
    for (std::string& chip : core::text_list_member(element, keys::Chips))
        item.chips.push_back(std::move(chip));
    if (const auto* config = core::object_member(element, keys::Config)) {
        item.config = read_config(*config);
        item.php_declared = config->contains(keys::Php);
    }
    item.studio = core::bool_member(element, keys::Studio).value_or(false);
    return item;
}

}  // namespace

std::vector<TemplateInfo> read_templates_reply(const nlohmann::json& result, UiLanguage language)
{
    std::vector<TemplateInfo> templates;
    const auto* list = core::array_member(result, keys::Templates);
    if (list == nullptr)
        return templates;
    for (const auto& element : *list)
        if (auto item = read_template(element, language))
            templates.push_back(std::move(*item));
    return templates;
}

std::string localized_text(const nlohmann::json& value, UiLanguage language)
{
    if (!value.is_object())
        return {};
    const std::string own = text_or_empty(value, language_code(language));
    return own.empty() ? text_or_empty(value, "en") : own;
}

std::uint32_t parse_hex_colour(const std::string& text)
{
    if (text.size() != 7 || text[0] != '#')
        return 0;
    std::uint32_t colour = 0;
    for (std::size_t index = 1; index < text.size(); ++index) {
        const int digit = hex_digit(text[index]);
        if (digit < 0)
            return 0;
        colour = colour * 16 + static_cast<std::uint32_t>(digit);
    }
    return colour;
}

std::string propose_project_name(const TemplateInfo& item, const std::vector<ProjectInfo>& projects)
{
    if (!project_name_taken(projects, item.id))
        return item.id;
    for (int number = 2; number <= kLastNumber; ++number) {
        std::string name = item.id + "-" + std::to_string(number);
        if (!project_name_taken(projects, name))
            return name;
    }
    return item.id;
}

}  // namespace zephrakon::window
