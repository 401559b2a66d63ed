#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/program_run.h"

// Debian's MariaDB as an installed runtime, and its client for the tests that talk to a server.
namespace zephrakon::test {

// The version of Debian's mariadbd (such as 10.11.19), empty when it isn't installed.
[[nodiscard]] std::string debian_mariadb_version();

// runtimes/mariadb/<version>: bin/ and sbin/ with links to Debian's server and client programs,
// share/mysql and lib/mysql/plugin linked to Debian's. Returns the install folder. A `version` of
// its own (such as 10.6.99) makes the same programs stand for another series.
std::filesystem::path make_debian_mariadb_runtime(const std::filesystem::path& runtimes,
                                                  const std::string& version = "");

// Runs Debian's client over TCP to 127.0.0.1:port as `user` (the password in MYSQL_PWD) with the
// statements as its one -e argument, in batch mode without column names.
[[nodiscard]] ProgramRun mariadb_query(std::uint16_t port, const std::string& user, const std::string& password,
                                       const std::string& sql);

}  // namespace zephrakon::test
