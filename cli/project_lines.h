#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "cli/command_line.h"
#include "client/project_entries.h"
#include "client/service_client.h"

// How zeph shows a project in one line, and the notes about the web front after a start.
namespace zephrakon::cli {

// "on", "on, running", "off (needs php 8.4)", "needs php 8.4", "problem: ..." and the like.
[[nodiscard]] std::string describe_project_state(const client::ProjectCondition& condition);

// Two blanks, the name in 20 columns, then the address or the state words.
void print_project_line(const client::ProjectEntry& entry, Console& console);

// Asks web.status and prints its notes; prints nothing when it doesn't answer.
void print_web_notes(client::ServiceClient& service, Console& console);

}  // namespace zephrakon::cli
