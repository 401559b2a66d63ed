#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which Apache modules the shared backend loads: the fixed tables that classify a module name,
// the plan that turns the user's switches into the ordered list of modules to load (each
// dependency before the module that needs it), and where an Apache install keeps its server root,
// its modules and its program. Pure apart from reading folders; safe on any thread.
namespace zephrakon::core {

enum class ApacheModuleKind : std::uint8_t {
    needed,    // the generated configuration relies on it: always loaded
    standard,  // loaded unless the user switches it off ("default")
    optional,  // loaded only when the user switches it on
    off,       // never loaded behind nginx
};

struct ApacheModuleInfo {
    ApacheModuleKind kind = ApacheModuleKind::optional;
    std::vector<std::string> needs;  // its dependencies, in table order
    std::string why;                 // the reason key of a needed or off module
};

struct ApacheModulePlan {
    std::vector<std::string> modules;                           // in load order
    std::map<std::string, std::vector<std::string>> needed_by;  // loaded only because these need it
    std::vector<std::string> missing;                           // needed or switched on, but can't load
};

// The MPM that Debian's Apache keeps as a module; the backend loads it before every other.
inline constexpr std::string_view ApacheMpmModule = "mpm_event";

// The MPM and the 22 default modules, in load order: what a configuration without a plan loads.
[[nodiscard]] std::vector<std::string> apache_fixed_modules();

// 1 to 40 characters of a-z, 0-9 and '_'.
[[nodiscard]] bool is_apache_module_name(std::string_view name);

[[nodiscard]] ApacheModuleInfo classify_apache_module(std::string_view name);

// "needed", "default", "optional" or "off".
[[nodiscard]] std::string_view apache_module_kind_name(ApacheModuleKind kind);

// The modules to load for the user's switches; `installed` tells whether the Apache in use has a
// module (needed ones are never asked about, except the MPM, which is loaded only when present).
[[nodiscard]] ApacheModulePlan plan_apache_modules(const std::map<std::string, bool>& switches,
                                                   const std::function<bool(const std::string&)>& installed);

// The module names of the mod_<name>.so files in the folder (any case), sorted, without
// duplicates; nothing when the folder can't be listed.
[[nodiscard]] std::vector<std::string> list_apache_modules(const std::filesystem::path& folder);

// The install's "Apache24" folder when there is one, else the install folder: the server root,
// with modules/ and bin/httpd inside.
[[nodiscard]] std::filesystem::path apache_root(const std::filesystem::path& install);

// <server root>/bin/httpd when it is a regular file (not a link).
[[nodiscard]] std::optional<std::filesystem::path> find_httpd(const std::filesystem::path& install);

}  // namespace zephrakon::core
