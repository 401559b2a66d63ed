#pragma once

#include <optional>
#include <string>

#include "cli/command_line.h"
#include "client/service_client.h"

namespace zephrakon::cli {

// Reads one line from standard input after flushing the question; true for "y", "Y" or "yes".
[[nodiscard]] bool answered_yes(Console& console);

// The project's database name as projects.list gives it, else the project's name.
[[nodiscard]] std::string project_database_of(client::ServiceClient& service, const std::string& name);

// Whether projects.list gives the project a database; none when the list can't be read or doesn't
// hold the project.
[[nodiscard]] std::optional<bool> project_has_database(client::ServiceClient& service, const std::string& name);

}  // namespace zephrakon::cli
