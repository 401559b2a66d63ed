#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/requests.h"

// What the settings window reads of the shared Apache's settings (apache.get, apache.set) and the
// change it sends back. Reading never fails: a missing or mistyped member keeps its default.
namespace zephrakon::client {

// One module the service lists.
struct ApacheModule {
    std::string name;  // never empty in a read record
    bool on = false;   // the service loads it now
    // "needed": Zephrakon's own config needs it; "off": it doesn't apply behind nginx; any other
    // word: the user switches it.
    std::string kind;
    std::string why;                     // for "needed" and "off": "https", "http2", "mpm", ...
    std::vector<std::string> needs;      // modules this one needs
    std::vector<std::string> needed_by;  // modules that need this one; then it isn't on by itself
};

struct ApacheSettings {
    std::string version;                // what the service runs
    std::optional<std::string> chosen;  // absent: the newest installed
    std::vector<std::string> versions;  // installed, newest first
    std::vector<ApacheModule> modules;
    std::vector<std::string> custom_problems;  // what is wrong in the user's own lines
    std::vector<std::string> used_by;          // projects using Apache; "_shared" the shared sites
    bool running = false;
    std::string refused;  // why Apache refused the last settings; empty when it took them
    std::vector<std::string> problems;
    bool restarting = false;  // a save's answer: Apache restarts with them
};

// None unless the result is an object whose "modules" is an array. Members of another type count
// as missing; unnamed modules are dropped.
[[nodiscard]] std::optional<ApacheSettings> read_apache_settings(const nlohmann::json& result);

// A change of the settings: each member only when it changes.
struct ApacheChange {
    // Absent: no change. Present: a version, or none for the newest installed one.
    std::optional<std::optional<std::string>> version;
    std::map<std::string, bool> modules;  // a module's own switch
    [[nodiscard]] bool pending() const { return version.has_value() || !modules.empty(); }
};

namespace requests {

[[nodiscard]] Request apache_settings();
[[nodiscard]] Request apache_settings_change(const ApacheChange& change);
[[nodiscard]] Request apache_custom_conf();
[[nodiscard]] Request apache_final_conf();

}  // namespace requests
}  // namespace zephrakon::client
