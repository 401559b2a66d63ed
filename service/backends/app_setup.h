#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/apps/app_spec.h"
#include "service/backends/app_commands.h"

// What an app needs before its server can start: npm install for a Node.js project without
// node_modules, the .venv and pip install for a Python project (repeated only when its dependency
// file changed), and the environment every set-up step and server gets. The project's files are
// the only state.
namespace zephrakon::service {

// One set-up step; the callbacks run on the starting thread once the step's program ended.
struct AppSetupStep {
    AppCommand command;
    std::function<void()> on_success;  // exit code 0; may be empty
    std::function<void()> on_failure;  // another exit code, out of time or stopped; may be empty
};

// The marker in .venv that says which dependency file pip installed last.
inline constexpr std::string_view InstalledMarker = ".zephrakon-installed";

// The steps in order; an empty list when nothing is to do. Refused with why (such as "python is
// missing from <folder>") when the set-up can't be done.
[[nodiscard]] base::Result<std::vector<AppSetupStep>> app_setup(const core::AppSpec& spec, std::uint16_t port);

// The environment and standard input of a step or server: PORT and HOST, no colours and no
// browser, the runtime's folders in front of PATH and, for Python, the project's .venv.
void app_environment(core::ProcessRequest& request, const core::AppSpec& spec, std::uint16_t port);

// A Node.js project that declares dependencies and has no node_modules yet.
[[nodiscard]] bool needs_npm_install(const std::filesystem::path& project_folder);

// The value of the first line of .venv/pyvenv.cfg whose key is one of `keys` (exact case).
[[nodiscard]] std::optional<std::string> pyvenv_value(const std::filesystem::path& venv,
                                                      std::initializer_list<std::string_view> keys);

// "3.12" of "3.12.4": the text before the second full stop.
[[nodiscard]] std::string two_part_version(std::string_view version);

}  // namespace zephrakon::service
