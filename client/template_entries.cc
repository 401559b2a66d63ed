/*
 * Turns the project templates of a reply into records. read_templates_list finds the array in a
 * result and hands it to read_template_entries, which also serves a caller that already holds the
 * array and reads the elements one by one.
 */
#include "client/template_entries.h"

#include "base/encodings/json_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {
namespace {

namespace keys = core::protocol::keys;

TemplateEntry read_template_entry(const nlohmann::json& element)
{
    TemplateEntry read;
    read.id = base::text_or_empty(element, keys::Id);
    read.title = base::text_map_member(element, keys::Title);
    read.description = base::text_map_member(element, keys::Description);
    read.mark = base::text_or_empty(element, keys::Mark);
    read.mark_bg = base::text_or_empty(element, keys::MarkBg);
    read.mark_fg = base::text_or_empty(element, keys::MarkFg);
    read.chips = base::text_list_member(element, keys::Chips);
    if (const nlohmann::json* config = base::object_member(element, keys::Config)) {
        read.config = read_template_config(*config);
        // Looks at the key alone: {"php": null} sets the flag, a config without the key leaves it
        // false, as does a missing config.
        read.php_declared = config->contains(keys::Php);
    }
    read.studio = base::bool_member(element, keys::Studio).value_or(false);
    return read;
}

}  // namespace

std::vector<TemplateEntry> read_template_entries(const nlohmann::json& templates)
{
    std::vector<TemplateEntry> entries;
    if (!templates.is_array())
        return entries;
    entries.reserve(templates.size());
    // No element is skipped, so an entry has the same index as its element.
    for (const auto& element : templates)
        entries.push_back(read_template_entry(element));
    return entries;
}

std::vector<TemplateEntry> read_templates_list(const nlohmann::json& result)
{
    // A missing array and an empty one give the same empty result; a caller can't tell them apart.
    const nlohmann::json* templates = base::array_member(result, keys::Templates);
    return templates != nullptr ? read_template_entries(*templates) : std::vector<TemplateEntry>();
}

}  // namespace zephrakon::client
