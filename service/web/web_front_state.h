#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/processes/child_process.h"
#include "service/web/web_ports.h"

// The web front's state between reloads, in the records its steps share. Each is guarded by the
// web service's lock.
namespace zephrakon::service {

using SteadyTime = std::chrono::steady_clock::time_point;

// The nginx the front runs and how its runs have gone, for the supervisor's restarts.
struct NginxSupervision {
    std::unique_ptr<core::ChildProcess> process;  // the running front; none while it isn't running
    std::string error;                            // the last start, reload or stop failure
    SteadyTime retry_at{};                        // nginx isn't started before this
    SteadyTime started_at{};                      // when nginx was last started
    int failures = 0;                             // nginx failures in a row
};

// What the last rollout gave nginx and what nginx refused: an unchanged text isn't rolled out
// again, and a refused one isn't tested again.
struct AppliedSetup {
    std::filesystem::path nginx_folder;  // install of the newest nginx; empty when none
    std::string nginx_version;
    std::optional<WebPorts> serving_ports;   // what nginx was last started or reloaded with
    std::optional<WebPorts> asked_ports;     // what the settings asked for at that choice
    std::vector<std::uint16_t> taken_ports;  // asked ports found taken at that choice
    std::string conf;                        // the nginx.conf text nginx runs with
    std::string refused_conf;                // the last text nginx refused in its test
    std::string refused_error;               // why, as the reload's problem says it
    bool tls_on = false;                     // host certificates are in use
    bool https_off = false;                  // the "https" web setting is off
};

// The files the front last put in place, so that an unchanged one isn't written again.
struct PlacedFiles {
    std::string phpmyadmin_key;  // phpMyAdmin's folder and file texts
    std::string shared_page;     // the shared-sites page
};

// The problems one reload met, each one kept.
class ReloadProblems {
public:
    // Adds a problem to the ones noted before it ("; " between them); empty: none.
    void note(const std::string& problem)
    {
        if (problem.empty())
            return;
        if (!text_.empty())
            text_ += "; ";
        text_ += problem;
    }
    void clear() { text_.clear(); }
    [[nodiscard]] const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace zephrakon::service
