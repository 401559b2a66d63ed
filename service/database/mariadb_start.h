#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "base/result/result.h"
#include "service/database/database_server.h"

// Starting and stopping one server's mariadbd: the data folder's set-up on first use, my.ini,
// root's password through the init file, the readiness probe as root, and the shutdown.
namespace zephrakon::service {

// Starts mariadbd for a server in the state "starting" (its state lock not held) and waits until
// root can log in. On failure nothing runs; a refusal whose cause is permission_denied (root's
// password was refused) asks the caller to try once more with `second_try`, which gives root a
// fresh password.
[[nodiscard]] base::Result<std::unique_ptr<core::ChildProcess>> start_mariadbd(DatabaseServer& server, bool second_try);

// Sets the data folder up with mariadb-install-db, moving an unfinished one aside first; a folder
// that holds databases of the user's is kept and reported instead.
[[nodiscard]] base::Result<void> init_data_dir(DatabaseServer& server);

// Asks the server to shut down as root, waits, then ends what is left. The process is ended after.
void shutdown_server(DatabaseServer& server, core::ChildProcess& process);

// The my.ini that a start writes now, with or without the init-file line.
[[nodiscard]] std::string server_ini_text(const DatabaseServer& server, bool with_init_file);

// The "[ERROR]" lines a failed start added to the error log, or the tail of the log or output.
[[nodiscard]] std::string startup_error_excerpt(const DatabaseServer& server, std::uintmax_t log_size_before,
                                                const std::filesystem::path& console_output);

}  // namespace zephrakon::service
