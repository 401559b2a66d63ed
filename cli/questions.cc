#include "cli/questions.h"

#include <iostream>

#include "client/project_entries.h"
#include "client/reply_fields.h"
#include "client/requests.h"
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

}  // namespace zephrakon::cli
