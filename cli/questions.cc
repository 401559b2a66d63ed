#include "cli/questions.h"

#include <iostream>

#include "client/project_entries.h"
#include "client/requests.h"
#include "core/encodings/json_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::cli {

namespace keys = core::protocol::keys;

bool answered_yes(Console& console)
{
    console.out.flush();
    std::string answer;
    if (!std::getline(std::cin, answer))
        return false;
    return answer == "y" || answer == "Y" || answer == "yes";
}

std::string project_database_of(client::ServiceClient& service, const std::string& name)
{
    const auto list = service.call(client::requests::projects_list());
    const auto entries = list && list->ok ? client::read_project_entries(list->result) : std::nullopt;
    if (!entries)
        return name;
    for (const client::ProjectEntry& entry : *entries)
        if (entry.name == name && !entry.database_name.empty())
            return entry.database_name;
    return name;
}

std::optional<bool> project_has_database(client::ServiceClient& service, const std::string& name)
{
    // The entry names a database for every project; only one that has a database says which kind.
    const auto list = service.call(client::requests::projects_list());
    const auto* projects = list && list->ok ? core::array_member(list->result, keys::Projects) : nullptr;
    if (projects == nullptr)
        return std::nullopt;
    for (const auto& entry : *projects)
        if (entry.is_object() && core::text_or_empty(entry, keys::Name) == name)
            return entry.contains(keys::Database);
    return std::nullopt;
}

}  // namespace zephrakon::cli
