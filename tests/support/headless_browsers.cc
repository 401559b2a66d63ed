/*
 * Runs both browsers as child processes against a given home folder. Chromium and the profile
 * set-up are shell commands that run to their end, while the Firefox starts go through
 * core::start_process and leave a child to be held. make_firefox_profile prepares the folder that
 * those starts are then pointed at, and firefox_environment serves the shell and the direct starts
 * alike, so they see the same home.
 */
#include "tests/support/headless_browsers.h"

#include <algorithm>

#include "tests/support/refusal_kept.h"
#include "tests/support/shell_command.h"

namespace zephrakon::test {
namespace {

constexpr const char* Firefox = "/usr/bin/firefox-esr";

// Quiet start-ups: no first-run pages, no checks that would reach out.
constexpr const char* FirefoxPrefs = "user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
                                     "user_pref(\"browser.aboutwelcome.enabled\", false);\n"
                                     "user_pref(\"app.update.disabledForTesting\", true);\n"
                                     "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n"
                                     "user_pref(\"toolkit.telemetry.reportingpolicy.firstRun\", false);\n"
                                     "user_pref(\"browser.safebrowsing.update.enabled\", false);\n"
                                     "user_pref(\"network.captive-portal-service.enabled\", false);\n"
                                     "user_pref(\"network.connectivity-service.enabled\", false);\n";

// XDG_CONFIG_HOME is set beside HOME because a value inherited from the test's own environment
// would otherwise lead away from this home's .config.
std::vector<std::pair<std::string, std::string>> firefox_environment(const std::filesystem::path& home)
{
    return {{"HOME", home.string()},
            {"XDG_CONFIG_HOME", (home / ".config").string()},
            {"MOZ_HEADLESS", "1"},
            {"MOZ_CRASHREPORTER_DISABLE", "1"}};
}

std::string environment_words(const std::filesystem::path& home)
{
    std::string words;
    for (const auto& [name, value] : firefox_environment(home))
        words += name + "=" + shell_quote(value) + " ";
    return words;
}

}  // namespace

std::string chromium_page(const std::filesystem::path& home, const std::filesystem::path& profile,
                          const std::string& url)
{
    // `timeout` ends a Chromium that hangs. The sandbox is switched off only for root, as Chromium
    // refuses to start as root with it. The resolver rule maps a name such as app.localhost to
    // loopback without asking DNS, and dropping stderr keeps the browser's messages out of the
    // page.
    return run_shell_command("HOME=" + shell_quote(home.string()) +
                             " timeout 90 chromium --headless --disable-gpu --no-first-run "
                             "--disable-background-networking --disable-component-update --disable-sync "
                             "$([ \"$(id -u)\" = 0 ] && echo --no-sandbox) --user-data-dir=" +
                             shell_quote(profile.string()) +
                             " --host-resolver-rules='MAP *.localhost 127.0.0.1' --dump-dom " + url + " 2>/dev/null")
        .output;
}

bool have_firefox()
{
    return std::filesystem::exists(Firefox);
}

bool make_firefox_profile(const std::filesystem::path& home, const std::string& name,
                          const std::filesystem::path& folder, std::string& error)
{
    // Firefox takes the name and the folder as one argument parted by a space, so the two are
    // quoted together.
    CommandResult made =
        run_shell_command(environment_words(home) + "timeout 60 " + Firefox + " --headless --createprofile " +
                          shell_quote(name + " " + folder.string()) + " 2>&1");
    if (made.exit_code == 0) {
        // The error can be passed over: if the folder isn't there, writing user.js into it fails
        // next.
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        // `sql:` selects the SQLite form of the certificate database.
        made = run_shell_command("printf %s " + shell_quote(FirefoxPrefs) + " > " +
                                 shell_quote((folder / "user.js").string()) + " && certutil -N -d " +
                                 shell_quote("sql:" + folder.string()) + " --empty-password 2>&1");
    }
    // `made` holds the last command that ran, so this covers a failure of either step.
    if (made.exit_code != 0)
        error = made.output;
    return made.exit_code == 0;
}

std::unique_ptr<core::ChildProcess> start_firefox(const std::filesystem::path& home,
                                                  const std::filesystem::path& folder, const std::string& url,
                                                  std::string& error)
{
    core::ProcessRequest request;
    request.program = Firefox;
    // --no-remote keeps this start from handing the URL to a Firefox that already runs.
    request.args = {"--headless", "--no-remote", "--profile", folder.string(), url};
    request.working_dir = home;
    request.env_set = firefox_environment(home);
    // Beside the profile, not in it: /tmp/p logs to /tmp/p.log.
    request.log_file = folder.string() + ".log";
    return test::kept(core::start_process(request), error).value_or(nullptr);
}

FirefoxShot::FirefoxShot(const std::filesystem::path& home, const std::filesystem::path& folder, const std::string& url,
                         std::filesystem::path screenshot)
    : started_(std::chrono::steady_clock::now())
    , screenshot_(std::move(screenshot))
{
    core::ProcessRequest request;
    request.program = Firefox;
    request.args = {"--headless",   "--no-remote",        "--profile", folder.string(),
                    "--screenshot", screenshot_.string(), url};
    request.working_dir = home;
    request.env_set = firefox_environment(home);
    request.log_file = folder.string() + ".log";
    std::string ignored;
    // A failed start leaves a null pointer, which loaded() answers with false.
    firefox_ = test::kept(core::start_process(request), ignored).value_or(nullptr);
}

bool FirefoxShot::loaded(std::chrono::milliseconds limit)
{
    if (!firefox_)
        return false;
    // The limit counts from the constructor: with 30 s allowed and 12 s gone, 18 s are left to
    // wait. Once it has passed, the difference is negative and is raised to 0 below.
    const auto left = started_ + limit - std::chrono::steady_clock::now();
    const std::optional<std::uint32_t> code = firefox_->wait(
        std::max(std::chrono::milliseconds(0), std::chrono::duration_cast<std::chrono::milliseconds>(left)));
    firefox_->terminate();
    // The child is let go here, so a second call answers false.
    firefox_.reset();
    // An empty code compares unequal to 0, so a wait without an exit code counts as not loaded.
    return code == 0u && std::filesystem::exists(screenshot_);
}

}  // namespace zephrakon::test
