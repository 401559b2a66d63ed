#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result/result.h"

// integration.json in the data folder: where outside programs find the command-line tool, the
// shims, the installed runtimes and the database servers without asking the service. No program
// of the system reads it; the service's upkeep rewrites it only when its content changes.
namespace zephrakon::core {

struct IntegrationRuntime {
    std::string name;
    std::string version;
};

struct IntegrationDatabase {
    std::string series;
    std::string version;  // possibly empty
    std::int64_t port = 0;
};

// The facts of one writing.
struct IntegrationFacts {
    std::filesystem::path cli;    // the command-line tool's program file; empty when there is none
    std::filesystem::path shims;  // the shims folder (not checked for existence)
    std::vector<IntegrationRuntime> runtimes;
    std::vector<IntegrationDatabase> databases;
};

// The facts for a data folder. `cli_candidate` is where the command-line tool would be (zeph beside
// the running program, `sibling_program_path`): `cli` is it when that is a regular file (links
// followed), else empty. `servers` is the database side's
// servers list: of {"servers": [...]} each element that is an object with an integer `port` above
// 0 and a string `series` counts (`version` when it is a string, else empty); anything else is
// skipped. `runtimes` are the installed runtimes in their listing's order.
[[nodiscard]] IntegrationFacts integration_facts(const std::filesystem::path& data_folder,
                                                 const nlohmann::json& servers,
                                                 const std::optional<std::filesystem::path>& cli_candidate,
                                                 std::vector<IntegrationRuntime> runtimes);

// The file's text: sorted members, 2-space indent, ill-formed UTF-8 as U+FFFD, a final line feed.
[[nodiscard]] std::string integration_json(const IntegrationFacts& facts);

// Writes `text` to <data folder>/integration.json unless the file holds exactly that already.
// Succeeds when the file holds the text afterwards; refused with the writer's message otherwise.
[[nodiscard]] base::Result<void> write_integration_file(const std::filesystem::path& data_folder,
                                                        const std::string& text);

}  // namespace zephrakon::core
