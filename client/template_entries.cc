#include "client/template_entries.h"

#include "core/encodings/json_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {
namespace {

namespace keys = core::protocol::keys;
using core::text_or_empty;

TemplateEntry read_template_entry(const nlohmann::json& element)
{
    TemplateEntry read;
    read.id = text_or_empty(element, keys::Id);
    read.title = core::text_map_member(element, keys::Title);
    read.description = core::text_map_member(element, keys::Description);
    read.mark = text_or_empty(element, keys::Mark);
    read.mark_bg = text_or_empty(element, keys::MarkBg);
    read.mark_fg = text_or_empty(element, keys::MarkFg);
    read.chips = core::text_list_member(element, keys::Chips);
    if (const nlohmann::json* config = core::object_member(element, keys::Config)) {
        read.config = read_template_config(*config);
        read.php_declared = config->contains(keys::Php);
    }
    read.studio = core::bool_member(element, keys::Studio).value_or(false);
    return read;
}

}  // namespace

std::vector<TemplateEntry> read_template_entries(const nlohmann::json& templates)
{
    std::vector<TemplateEntry> entries;
    if (!templates.is_array())
        return entries;
    entries.reserve(templates.size());
    for (const auto& element : templates)
        entries.push_back(read_template_entry(element));
    return entries;
}

std::vector<TemplateEntry> read_templates_list(const nlohmann::json& result)
{
    const nlohmann::json* templates = core::array_member(result, keys::Templates);
    return templates != nullptr ? read_template_entries(*templates) : std::vector<TemplateEntry>();
}

}  // namespace zephrakon::client
