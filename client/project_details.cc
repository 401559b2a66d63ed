#include "client/project_details.h"

#include "base/encodings/json_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {

namespace keys = core::protocol::keys;

std::vector<std::string> non_empty_texts(const nlohmann::json& object, std::string_view key)
{
    std::vector<std::string> texts;
    const nlohmann::json* member = base::array_member(object, key);
    if (member == nullptr)
        return texts;
    for (const auto& element : *member) {
        if (element.is_string() && !element.get_ref<const std::string&>().empty())
            texts.push_back(element.get<std::string>());
    }
    return texts;
}

ProjectDetails read_project_details(const nlohmann::json& entry)
{
    ProjectDetails read;
    read.entry = read_project_entry(entry);
    read.database = base::text_or_empty(entry, keys::Database);
    read.missing = non_empty_texts(entry, keys::Missing);
    if (const nlohmann::json* wants = base::object_member(entry, keys::Wants))
        read.wants = read_project_wants(*wants);
    read.web = base::text_or_empty(entry, keys::Web);
    read.static_site = base::bool_member(entry, keys::Static).value_or(false);
    read.php_files = base::bool_member(entry, keys::PhpFiles).value_or(false);
    return read;
}

std::vector<ProjectDetails> read_project_details_list(const nlohmann::json& result)
{
    std::vector<ProjectDetails> projects;
    const nlohmann::json* list = base::array_member(result, keys::Projects);
    if (list == nullptr)
        return projects;
    projects.reserve(list->size());
    for (const auto& entry : *list)
        projects.push_back(read_project_details(entry));
    return projects;
}

}  // namespace zephrakon::client
