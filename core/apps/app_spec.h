#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// What one app behind the web front is asked to run: a project's own development server, or the
// Apache backend. The site plan makes it, the web front carries it and the app runners run it, so
// it lives here: none of those folders needs another's headers for it. A plain value.
namespace zephrakon::core {

enum class AppKind : std::uint8_t { node = 0, python = 1, apache = 2 };

struct AppSpec {
    std::string name;  // the site's name, "_apache" for the backend; names the app's log
    AppKind kind = AppKind::node;
    std::filesystem::path folder;  // the project folder (not the served one); the backend's own folder
    std::string runtime_version;
    std::filesystem::path runtime_folder;
    std::optional<std::string> command;  // the project file's command; may hold "{port}"
    bool keep_running = false;           // started without a request and never put to sleep
    std::uint16_t port = 0;              // the front port; 0 until the plan's ports are handed out
    std::filesystem::path node_folder;   // a Python app that names node: that build
    std::string node_version;
    std::string config_text;  // the backend's httpd.conf with "{port}" for the internal port
};

}  // namespace zephrakon::core
