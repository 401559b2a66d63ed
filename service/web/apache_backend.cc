/*
 * Decides which Apache configuration text is handed out and remembers which ones proved bad.
 * configure builds the text through choose, which tests new user choices and turns to fall_back
 * when they are refused. check later looks at the running backend and, through refuse_running,
 * rewrites what choose remembers, so its verdict takes effect at the next configure. The texts are
 * compared whole, so a change to anything in them makes a new text that is judged afresh.
 */
#include "service/web/apache_backend.h"

#include <system_error>

#include "core/apache/apache_conf.h"
#include "core/apache/apache_modules.h"
#include "core/apache/apache_settings.h"
#include "core/apache/custom_conf_check.h"
#include "core/apache/custom_conf_file.h"
#include "core/encodings/text_paths.h"
#include "core/runtimes/installed_runtimes.h"
#include "core/runtimes/runtime_layout.h"
#include "core/settings/config_file.h"
#include "core/settings/data_folder.h"
#include "platform/net/tcp_listeners.h"

namespace zephrakon::service {
using namespace core;

namespace {

// Used for test copies only; choose repeats the number as text for the run folder, so the two must
// change together.
constexpr const char* TestPort = "65000";

// The name "rewrite" looks for mod_rewrite.so. The folder is captured by copy, so the returned
// function doesn't depend on the caller's path.
std::function<bool(const std::string&)> module_file_exists(const std::filesystem::path& folder)
{
    return [folder](const std::string& name) {
        return runtime_layout::is_regular_file_path(folder / ("mod_" + name + ".so"));
    };
}

// The test copy: every "{port}" becomes the test port.
std::string with_test_port(std::string text)
{
    constexpr std::string_view placeholder = "{port}";
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at))
        text.replace(at, placeholder.size(), TestPort);
    return text;
}

std::string joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : ", ") + part;
    return text;
}

}  // namespace

ApacheBackend::ApacheBackend(std::filesystem::path data_folder, std::filesystem::path web_folder)
    : data_folder_(std::move(data_folder))
    , web_folder_(std::move(web_folder))
{
}

std::string ApacheBackend::custom_lines() const
{
    // Callers get the text check_custom_conf gives back, not the file's own, so the lines should
    // be read through here.
    const std::string text = read_custom_conf(data_folder_);
    return text.empty() ? text : check_custom_conf(text, web_logs_folder(web_folder_)).text;
}

base::Result<std::string> ApacheBackend::configure(const AppConfig& config, const ApacheSpec& spec,
                                                   const std::filesystem::path& install, const std::string& version)
{
    version_ = version;
    blocked_ = false;
    base::Result<std::string> text = choose(config, spec, install);
    // A text Apache listened beyond this computer with is never started again.
    if (text && !stopped_text_.empty() && *text == stopped_text_) {
        refusal_ = stopped_message_;
        blocked_ = true;
        return base::failed(stopped_message_);
    }
    // Set only on success; after a refusal it stays as forget_in_force left it.
    if (text)
        conf_in_force_ = *text;
    return text;
}

base::Result<std::string> ApacheBackend::choose(const AppConfig& config, const ApacheSpec& spec,
                                                const std::filesystem::path& install)
{
    const ApacheSettings settings = read_apache_settings(config, nullptr);
    const ApacheModulePlan plan = plan_apache_modules(settings.modules, module_file_exists(spec.modules_folder));
    const ApacheChoices choices{plan.modules, custom_lines()};
    const bool changed = !settings.modules.empty() || !choices.lines.empty();
    ApacheSpec full_spec = spec;
    full_spec.modules = choices.modules;
    full_spec.custom_lines = choices.lines;
    full_spec.custom_source = path_to_utf8(custom_conf_path(data_folder_));
    base::Result<std::string> full = write_apache_conf(full_spec);
    modules_used_ = choices.modules;

    // A text without user choices isn't tested, nor is the one that passed last. Just one passed
    // text is kept, so going from A to B and back to A tests A again.
    if (!full || !changed || *full == good_text_) {
        refusal_.clear();
        last_good_ = in_force_ = choices;
        changes_in_force_ = changed;
        return full;
    }
    // The text refused last isn't tested again at each reload; the earlier reason stays in
    // refusal_ and the fallback is used until the text changes.
    if (*full != refused_text_) {
        std::error_code ignored;
        const std::filesystem::path folder = apache_folder(web_folder_);
        // Made before the test, so that a folder not created yet isn't the reason a text is
        // refused.
        for (const std::filesystem::path& made :
             {web_logs_folder(web_folder_), apache_run_folder(folder, "65000"), apache_empty_folder(folder)})
            std::filesystem::create_directories(made, ignored);
        std::optional<std::string> outcome;
        if (const std::optional<std::filesystem::path> httpd = find_httpd(install)) {
            // Only the tested copy gets the test port; the remembered and returned text keeps its
            // placeholder.
            outcome = test_apache_config(*httpd, spec, folder / "httpd-test.conf", with_test_port(*full));
        } else {
            outcome = "httpd is missing from " + path_to_utf8(install);
        }
        if (!outcome) {
            good_text_ = *full;
            refused_text_.clear();
            refusal_.clear();
            last_good_ = in_force_ = choices;
            changes_in_force_ = true;
            return full;
        }
        refused_text_ = *full;
        refusal_ = *outcome;
    }
    return fall_back(full_spec);
}

base::Result<std::string> ApacheBackend::fall_back(const ApacheSpec& spec)
{
    // No modules here means no good choices are known, as at the start; the default module plan is
    // then used without custom lines.
    ApacheChoices choice = last_good_;
    if (choice.modules.empty())
        choice = ApacheChoices{plan_apache_modules({}, module_file_exists(spec.modules_folder)).modules, {}};
    modules_used_ = choice.modules;
    in_force_ = choice;
    // Cleared even when the last good choices hold the user's own, so check doesn't blame a
    // failure of this text on newly made choices.
    changes_in_force_ = false;
    ApacheSpec fallback = spec;
    fallback.modules = choice.modules;
    fallback.custom_lines = choice.lines;
    return write_apache_conf(fallback);
}

void ApacheBackend::refuse_running(const std::string& config_text, const std::string& cause)
{
    refused_text_ = config_text;
    // choose compares with good_text_ before refused_text_, so a text that passed its test but
    // failed in use would be handed out again if this stayed.
    good_text_.clear();
    refusal_ = cause;
    // Empty choices make fall_back use the default plan when nothing has been seen running.
    last_good_ = ran_known_ ? ran_with_ : ApacheChoices{};
}

void ApacheBackend::check(const std::optional<ApacheRunnerView>& runner)
{
    if (!runner)
        return;
    const AppRunStatus& status = runner->status;
    if (status.state == "running") {
        // Listeners are looked up once for each new process: after pid 812 was looked at, later
        // checks skip it until a restart brings another pid.
        if (status.pid && *status.pid > 0 && static_cast<std::uint32_t>(*status.pid) != listener_pid_) {
            listener_pid_ = static_cast<std::uint32_t>(*status.pid);
            const std::vector<std::string> listeners = platform::non_loopback_listeners(listener_pid_);
            if (!listeners.empty()) {
                const std::string message =
                    "Apache listened beyond this computer (" + joined(listeners) + "), so Zephrakon stopped it";
                refuse_running(runner->config_text, message);
                // The same text would listen there again: it isn't handed out while it stays.
                stopped_text_ = runner->config_text;
                stopped_message_ = message;
                // Returns before the choices are noted as having run, so refuse_running's fallback
                // isn't replaced by them in this check.
                return;
            }
        }
        ran_with_ = in_force_;
        ran_known_ = true;
        return;
    }
    if (status.state != "failed" || !changes_in_force_)
        return;
    // Choices already seen running aren't blamed for a later failure, so they stay in use.
    if (ran_known_ && ran_with_ == in_force_)
        return;  // these choices ran before
    const std::string why = status.error.empty() ? "it stopped" : status.error;
    refuse_running(runner->config_text,
                   "Apache didn't start with these settings, so the last ones that ran are used: " + why);
}

base::Result<std::string> ApacheBackend::final_config() const
{
    // Empty after forget_in_force until a configure succeeds; the text is then built from the
    // saved settings and the installed Apache, without changing what this object remembers.
    if (!conf_in_force_.empty())
        return conf_in_force_;
    ZEPH_TRY(AppConfig config, load_config(config_path(data_folder_)));
    const std::optional<InstalledRuntime> install =
        find_apache_install(list_installed_runtimes(DataFolder(data_folder_).runtimes()), config);
    if (!install)
        return base::failed("Apache isn't installed");
    ApacheSpec spec;
    spec.server_root = apache_root(install->folder);
    spec.modules_folder = spec.server_root / "modules";
    spec.web_folder = web_folder_;
    spec.modules =
        plan_apache_modules(read_apache_settings(config, nullptr).modules, module_file_exists(spec.modules_folder))
            .modules;
    spec.custom_lines = custom_lines();
    if (!spec.custom_lines.empty())
        spec.custom_source = path_to_utf8(custom_conf_path(data_folder_));
    return write_apache_conf(spec);
}

ApacheStatus ApacheBackend::status(bool running) const
{
    return ApacheStatus{version_, running, modules_used_, refusal_};
}

}  // namespace zephrakon::service
