/*
 * Asks the user for a yes, and looks up what the service's project list says about one project's
 * database. Each lookup fetches the list afresh, so its answer is as new as the call.
 */
#include "cli/questions.h"

#include <iostream>

#include "client/project_entries.h"
#include "client/requests.h"

namespace zephrakon::cli {

bool answered_yes(Console& console)
{
    // The question ends without a line break, so it could otherwise stay in the buffer while the
    // program waits.
    console.out.flush();
    std::string answer;
    // A closed or empty input is a no.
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
    // An entry with an empty database name is passed over and ends in the fallback.
    for (const client::ProjectEntry& entry : *entries)
        if (entry.name == name && !entry.database_name.empty())
            return entry.database_name;
    return name;
}

std::optional<bool> project_has_database(client::ServiceClient& service, const std::string& name)
{
    // The entry names a database for every project; only one that has a database says which kind.
    const auto list = service.call(client::requests::projects_list());
    const auto entries = list && list->ok ? client::read_project_entries(list->result) : std::nullopt;
    if (!entries)
        return std::nullopt;
    for (const client::ProjectEntry& entry : *entries)
        if (entry.name == name)
            return entry.has_database;
    // Unknown is kept apart from false, which means the project was found and has no database.
    return std::nullopt;
}

}  // namespace zephrakon::cli
