#pragma once

#include <string>
#include <vector>

// The arguments of a dump and of an import after the fixed ones of every client run.
namespace zephrakon::service {

// --single-transaction ... --result-file=<file> <database>
[[nodiscard]] std::vector<std::string> dump_arguments(const std::string& database, const std::string& result_file);

// --batch --binary-mode --sandbox --local-infile=0 --default-character-set=utf8mb4 [--force]
[[nodiscard]] std::vector<std::string> import_arguments(bool force);

}  // namespace zephrakon::service
