#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/requests.h"

// What the window reads of a PHP series' settings (php.get, php.set) for its PHP cards, and the
// changes it sends back: a series' defaults (php.set) and a project's own (projects.php). Reading
// never fails: a missing or mistyped member keeps its default; settings and lists keep only text.
namespace zephrakon::client {

struct PhpCardExtension {
    std::string name;
    bool on = false;
    bool base = false;
    bool missing = false;  // the build lacks it: it may be switched off, not on
    friend bool operator==(const PhpCardExtension&, const PhpCardExtension&) = default;
};

struct PhpSeriesCard {
    bool valid = false;  // the reply named a series
    std::string series;
    std::string version;                       // empty while the series has no installed build
    bool extensions_fixed = false;             // no build to switch extensions in
    std::vector<PhpCardExtension> extensions;  // named ones only
    std::map<std::string, std::string> ini;
    std::vector<std::string> known_ini;  // sorted
    // The settings the user set for the whole series (only the names count), its own lines'
    // file, who uses the series ("_shared" for the shared sites) and what is wrong with it.
    std::map<std::string, std::string> changed;
    std::string custom_ini;
    bool custom_ini_exists = false;
    std::vector<std::string> used_by;   // non-empty texts only
    std::vector<std::string> problems;  // non-empty texts only
};

[[nodiscard]] PhpSeriesCard read_php_series_card(const nlohmann::json& result);

// Each member only when it changes: an extension on or off, a php.ini value (none: back to the
// default).
struct PhpSeriesChange {
    std::map<std::string, bool> extensions;
    std::map<std::string, std::optional<std::string>> ini;
    [[nodiscard]] bool empty() const { return extensions.empty() && ini.empty(); }
    friend bool operator==(const PhpSeriesChange&, const PhpSeriesChange&) = default;
};

// A project's own PHP settings: its extensions on or off and its php.ini values.
struct ProjectPhpSettings {
    std::map<std::string, bool> extensions;
    std::map<std::string, std::string> ini;
    friend bool operator==(const ProjectPhpSettings&, const ProjectPhpSettings&) = default;
};

namespace requests {

// Only the changed members are sent.
[[nodiscard]] Request php_series_change(std::string_view series, const PhpSeriesChange& change);
// Only what differs from `saved` is sent: an extension as "on" or "off", a php.ini value as text,
// and null for what `wanted` drops.
[[nodiscard]] Request project_php_change(std::string_view name, const ProjectPhpSettings& saved,
                                         const ProjectPhpSettings& wanted);

}  // namespace requests

// Whether a projects.php request changes anything.
[[nodiscard]] bool project_php_changes(const Request& request);

}  // namespace zephrakon::client
