#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/result/result.h"
#include "core/mariadb/database_login.h"
#include "service/database/database_server.h"

// How the service runs MariaDB's client, dump and admin programs against one server: always
// "--no-defaults" first, over TCP to 127.0.0.1 and the internal port, the password only in
// MYSQL_PWD, the output in a temporary log that is read for the error and deleted.
namespace zephrakon::service {

// ZEPHRAKON_DB_TOOL_SECONDS as a signed 32-bit number, at least 1; 1800 when unset or unreadable.
[[nodiscard]] std::int64_t db_tool_seconds();

// A random unsigned 32-bit number in decimal, for the names of one run's temporary files.
[[nodiscard]] std::string random_file_number();

// Overwrites the file with zeros, then deletes it; failures are ignored.
void wipe_file(const std::filesystem::path& path);

// Runs a client or dump program under a project's login in `work_folder`, stamping the server's
// last use every 250 ms; ends it on `cancel` or after db_tool_seconds. Answers the tail of its
// output: with --force the client ends with 0 whatever failed, and only its output tells. Errors:
// "<file> is missing from <folder>", the starter's, "cancelled", "<file> didn't finish in <n>
// seconds and was stopped", "<file>: <tail of its output>".
[[nodiscard]] base::Result<std::string> run_client_tool(DatabaseServer& server, const std::filesystem::path& program,
                                                        const core::DatabaseLogin& login,
                                                        const std::vector<std::string>& args,
                                                        const std::filesystem::path& work_folder,
                                                        const std::filesystem::path& input,
                                                        const std::atomic<bool>& cancel);

// Runs a program as root with a fixed limit. Errors: the starter's, "<file>: didn't finish in
// time", "<file>: <tail of its output>".
[[nodiscard]] base::Result<void> run_client_as_root(DatabaseServer& server, const std::filesystem::path& program,
                                                    const std::vector<std::string>& args, const std::string& password,
                                                    const std::filesystem::path& input, std::int64_t limit_seconds);

// Runs the statements as root through a query file that is wiped afterwards. Every text of
// `hidden` (passwords the statements carry) is masked in the error, which may echo a statement.
[[nodiscard]] base::Result<void> run_sql_as_root(DatabaseServer& server, std::string_view sql,
                                                 const std::vector<std::string>& hidden = {});

// Wipes the init file and the query and probe files an earlier run may have left.
void remove_query_leftovers(const core::MariadbPaths& paths);

}  // namespace zephrakon::service
