#include "cli/questions.h"

#include <iostream>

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
    if (!list || !list->ok || !list->result.is_object() || !list->result.contains(keys::Projects) ||
        !list->result[keys::Projects].is_array())
        return name;
    for (const auto& entry : list->result[keys::Projects])
        if (client::json_string_or_empty(entry, keys::Name) == name &&
            !client::json_string_or_empty(entry, keys::DatabaseName).empty())
            return client::json_string_or_empty(entry, keys::DatabaseName);
    return name;
}

}  // namespace zephrakon::cli
