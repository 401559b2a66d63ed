#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// What zeph reads of the shared sites' replies: their settings and folders (shared.get, shared.set)
// and their database login (shared.login). Reading never fails: a missing or mistyped member keeps
// its default.
namespace zephrakon::client {

struct SharedFolder {
    std::string name;
    std::string kind;                  // "php", "static", "node", "python"
    std::optional<std::string> clash;  // the project whose name it shares, when the member is there
    bool host = false;                 // also served at <name>.localhost
};

struct SharedSettings {
    bool on = false;
    std::optional<std::string> dir;       // the www folder; none when it isn't text
    std::optional<std::string> php;       // the chosen PHP; none for the newest installed
    std::string web;                      // "nginx" or "apache"
    std::optional<std::string> database;  // the database series; none without one
    std::string address;                  // "http://localhost:<port>"; empty while not served
    std::string run;                      // the status' "run" and "state" words, as sent
    std::string state;
    std::optional<std::vector<std::string>> missing;  // what they need installed, when the status says
    std::optional<std::string> problem;
    std::vector<SharedFolder> folders;
};

// A member of the settings that is there but of another type reads as empty text ("php", "database",
// "clash", "problem"); an element of "missing" that is no text as its JSON text.
[[nodiscard]] SharedSettings read_shared_settings(const nlohmann::json& result);

struct SharedLogin {
    std::string host;
    std::int64_t port = 0;
    std::string user;
    std::string password;
    std::string database;
    std::string prefix;  // the start of the names of the databases the user may create
};

[[nodiscard]] SharedLogin read_shared_login(const nlohmann::json& result);

}  // namespace zephrakon::client
