#pragma once

#include <ostream>
#include <string>
#include <vector>

// The commands that tell whether zephrakond runs and start and stop it. Results go to `out`,
// failures to `err`; each gives the process's exit code.
namespace zephrakon::cli {

// zeph status [--json]: one line about the running service, or its status object as JSON.
// 3 when no service runs (nothing is started), 1 when its channel can't be used or it doesn't
// answer properly.
[[nodiscard]] int status_command(bool json, std::ostream& out, std::ostream& err);

// zeph service start | zeph service stop; `args` are the words after "service".
[[nodiscard]] int service_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// zeph stop [project]; `args` are the words after "stop". Without a project exactly `zeph service
// stop`; with one, the project is turned off (the service is started for that when needed).
[[nodiscard]] int stop_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zephrakon::cli
