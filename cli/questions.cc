#include "cli/questions.h"

#include <iostream>

#include "client/reply_fields.h"
#include "core/protocol/keys.h"

namespace zephrakon::cli {

namespace keys = core::protocol::keys;

namespace {

// The project's entry in projects.list; none when the list can't be read or doesn't hold it.
std::optional<nlohmann::json> listed_project(client::ServiceClient& service, const std::string& name)
{
    const auto list = service.call("projects.list", nlohmann::json::object());
    if (!list || !list->ok || !list->result.is_object() || !list->result.contains(keys::Projects) ||
        !list->result[keys::Projects].is_array())
        return std::nullopt;
    for (const auto& entry : list->result[keys::Projects])
        if (client::json_string_or_empty(entry, keys::Name) == name)
            return entry;
    return std::nullopt;
}

}  // namespace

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
    const auto entry = listed_project(service, name);
    const std::string database = entry ? client::json_string_or_empty(*entry, keys::DatabaseName) : "";
    return database.empty() ? name : database;
}

std::optional<bool> project_has_database(client::ServiceClient& service, const std::string& name)
{
    const auto entry = listed_project(service, name);
    if (!entry)
        return std::nullopt;
    return entry->is_object() && entry->contains(keys::Database);
}

}  // namespace zephrakon::cli
