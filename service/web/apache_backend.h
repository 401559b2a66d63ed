#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/result/result.h"
#include "core/apache/apache_conf.h"
#include "core/apps/app_run_status.h"
#include "core/processes/process_group_ledger.h"
#include "core/settings/app_config.h"

// The shared Apache backend's configuration as the web front hands it out: which variant of
// httpd.conf is put in force, a variant carrying the user's own choices tested with httpd -t
// first, the last good choices used when a variant is refused or fails, and the running backend
// watched at every reload. Lives inside the web service and changes only under its lock.
namespace zephrakon::service {

// The user's choices a configuration carries: its module list and its custom lines.
struct ApacheChoices {
    std::vector<std::string> modules;
    std::string lines;
    friend bool operator==(const ApacheChoices&, const ApacheChoices&) = default;
};

// What the reload tells of the "_apache" runner it watches.
struct ApacheRunnerView {
    core::AppRunStatus status;  // the runner's
    std::string config_text;    // the configuration it was handed last
};

// The Apache backend as the web status shows it.
struct ApacheStatus {
    std::string version;               // the Apache version its configuration was made for
    bool running = false;              // its runner runs
    std::vector<std::string> modules;  // the modules its configuration loads
    std::string refused;               // why the user's choices aren't in force; empty when they are

    friend bool operator==(const ApacheStatus&, const ApacheStatus&) = default;
};

// Writes the text and runs httpd -t on it (at most 20 s); nothing when the test passed, else why not.
[[nodiscard]] std::optional<std::string> test_apache_config(const std::filesystem::path& httpd,
                                                            const core::ApacheSpec& spec,
                                                            const std::filesystem::path& conf, const std::string& text);

class ApacheBackend {
public:
    ApacheBackend(std::filesystem::path data_folder, std::filesystem::path web_folder);

    // The configuration to hand to the "_apache" runner for this spec; refused with why when no
    // text can be made, or when the text is one Apache was stopped for.
    [[nodiscard]] base::Result<std::string> configure(const core::AppConfig& config, const core::ApacheSpec& spec,
                                                      const std::filesystem::path& install, const std::string& version);
    // Watches the running backend; `runner` is none without an "_apache" runner.
    void check(const std::optional<ApacheRunnerView>& runner);
    // The configuration in force, or a fresh one without hosts for this configuration and install;
    // refused with why.
    [[nodiscard]] base::Result<std::string> final_config() const;
    // Forgotten at the start of every reload's Apache step.
    void forget_in_force() { conf_in_force_.clear(); }
    [[nodiscard]] const std::string& conf_in_force() const { return conf_in_force_; }
    // The last configuration was held back because Apache was stopped for it.
    [[nodiscard]] bool blocked() const { return blocked_; }
    // The web status's Apache part.
    [[nodiscard]] ApacheStatus status(bool running) const;

private:
    [[nodiscard]] std::string custom_lines() const;
    [[nodiscard]] base::Result<std::string> choose(const core::AppConfig& config, const core::ApacheSpec& spec,
                                                   const std::filesystem::path& install);
    [[nodiscard]] base::Result<std::string> fall_back(const core::ApacheSpec& spec);
    void refuse_running(const std::string& config_text, const std::string& cause);

    std::filesystem::path data_folder_;
    std::filesystem::path web_folder_;
    std::string conf_in_force_;      // what the last reload handed to the backend
    std::string good_text_;          // the last text with user choices that passed its test
    std::string refused_text_;       // the last text with user choices that failed its test or run
    std::string refusal_;            // why; shown by the Apache settings
    std::string stopped_text_;       // a text Apache listened beyond loopback with: never handed out again
    std::string stopped_message_;    // why it was stopped
    bool blocked_ = false;           // the last configure held that text back
    ApacheChoices last_good_;        // the choices last put in force without a refusal
    ApacheChoices in_force_;         // the choices of the text handed out last
    ApacheChoices ran_with_;         // the choices the backend was last seen running with
    bool ran_known_ = false;         // ran_with_ is set
    bool changes_in_force_ = false;  // the text handed out last carries user choices
    std::vector<std::string> modules_used_;
    std::string version_;             // the Apache version the configuration was made for
    std::uint32_t listener_pid_ = 0;  // the backend process whose listeners were looked at last
};

}  // namespace zephrakon::service
