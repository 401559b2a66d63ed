#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

// A project's state as an entry of projects.list (or the result of projects.set) gives it, read
// once for zeph and the window alike. The reading never fails: a missing or mistyped member counts
// as empty.
namespace zephrakon::client {

enum class ProjectState : std::uint8_t {
    on,              // "ready" with no "run": turned on, but nothing reported running or asleep
    running,         // "ready", "run" "running"
    starting,        // "ready", "run" "starting"
    sleeping,        // "ready", any other "run" text: its server waits for a request
    failed,          // "ready", "run" "failed": its server can't start
    off,             // "off"
    needs_download,  // "needs_download"
    problem,         // any other "state"; the entry's "problem" says what
};

// Whose server a failed project names.
enum class ProjectServer : std::uint8_t {
    php,     // neither Apache nor a Node.js or Python app: PHP's pool
    apache,  // "web" is "apache"
    app,     // a Node.js or Python app ("node" or "python" not empty)
};

struct ProjectCondition {
    ProjectState state = ProjectState::problem;
    ProjectServer server = ProjectServer::php;  // meaningful for `failed`
    std::string missing;                        // the "missing" texts joined with ", "
    std::string problem;                        // "problem"
    std::string error;                          // "error", whole
    std::string run;                            // "run", whole
};

// The state of one project entry.
[[nodiscard]] ProjectCondition read_project_condition(const nlohmann::json& entry);

// The text elements of the entry's "missing" array joined with ", " (other elements skipped; no
// array gives the empty text).
[[nodiscard]] std::string missing_runtimes_text(const nlohmann::json& entry);

}  // namespace zephrakon::client
