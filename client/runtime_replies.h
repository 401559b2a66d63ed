#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// What zeph and the window read of runtimes.list: the installed and available runtimes, the
// defaults and phpMyAdmin. Reading never fails: a missing or mistyped member keeps its default.
namespace zephrakon::client {

struct InstalledRuntime {
    std::string name;
    std::string folder;
    std::string path;
    std::string version;
    std::string variant;               // empty, "nts" or "ts"
    std::vector<std::string> used_by;  // project names; "_shared" the shared sites, "Zephrakon" the system
    std::string license;
    friend bool operator==(const InstalledRuntime&, const InstalledRuntime&) = default;
};

struct AvailableRuntime {
    std::string name;
    std::string version;
    std::string variant;  // empty, "nts" or "ts"
    std::uint64_t size = 0;
    bool installed = false;
    friend bool operator==(const AvailableRuntime&, const AvailableRuntime&) = default;
};

// phpMyAdmin as the service runs it.
struct PhpMyAdminState {
    std::string version;
    std::string address;               // where it opens; empty while it can't
    bool name_taken = false;           // a project holds its host name
    std::vector<std::string> missing;  // what it needs installed
    std::string problem;
    friend bool operator==(const PhpMyAdminState&, const PhpMyAdminState&) = default;
};

// `phpmyadmin` is the "phpmyadmin" object of a runtimes.list result; any other value reads as
// the default state.
[[nodiscard]] PhpMyAdminState read_phpmyadmin_state(const nlohmann::json& phpmyadmin);

struct RuntimeListing {
    std::vector<InstalledRuntime> installed;
    bool has_list = false;   // the runtime list could be read
    std::string list_error;  // why it couldn't
    std::string platform;
    std::int64_t sequence = 0;
    std::string expires;
    std::vector<AvailableRuntime> available;
    std::vector<std::string> warnings;            // the list's warnings that are text
    std::map<std::string, std::string> defaults;  // a runtime's name to its default series for new projects
    std::optional<PhpMyAdminState> phpmyadmin;    // when the result has a "phpmyadmin" object
    friend bool operator==(const RuntimeListing&, const RuntimeListing&) = default;
};

[[nodiscard]] RuntimeListing read_runtime_listing(const nlohmann::json& result);
// The listing's "defaults" alone, for a reader that wants nothing else of it.
[[nodiscard]] std::map<std::string, std::string> read_runtime_defaults(const nlohmann::json& result);
// `reply` as it is, but a reply without the list (it couldn't be fetched) keeps the list and the
// offered versions of `previous`, without the reply's list error.
[[nodiscard]] RuntimeListing keep_runtime_list(const RuntimeListing& previous, RuntimeListing reply);

}  // namespace zephrakon::client
