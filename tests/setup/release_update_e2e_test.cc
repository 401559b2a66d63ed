// Two releases of the tree, the build's and the next one (the programs linked again with the next
// version): the first installed quietly and running its service, then updated to the second,
// which stops the service and replaces every file; the first again is refused as a downgrade, a
// third cancelled midway leaves the second whole, and the removal takes everything away. The
// installed window program applies the update the service downloaded, and its uninstall screens
// take everything away but the projects.
#include <memory>

#include <gtest/gtest.h>

#include "client/service_client.h"
#include "client/service_control.h"
#include "core/ipc/channel_name.h"
#include "core/protocol/methods.h"
#include "platform/installer/install_places.h"
#include "platform/installer/package_builder.h"
#include "platform/installer/package_install.h"
#include "platform/installer/product_record.h"
#include "platform/installer/user_staging.h"
#include "platform/ui/instance_lock.h"
#include "tests/support/accessibility_bus.h"
#include "tests/support/environment_guard.h"
#include "tests/support/missing_package.h"
#include "tests/support/process_watch.h"
#include "tests/support/program_run.h"
#include "tests/support/reader_display.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/runtime_feed.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"
#include "tests/support/virtual_display.h"
#include "tests/support/wait_until.h"
#include "window/shell/autostart_entry.h"
#include "window/shell/window_settings.h"
#include "window/update/update_lock.h"

namespace zephrakon::setup {
namespace {

const std::filesystem::path Programs = ZEPHRAKON_BUILD_DIR "/bin";
// The next release's zeph, zephrakond and Zephrakon; the shim and the setup library are shared.
const std::filesystem::path NextPrograms = ZEPHRAKON_NEXT_RELEASE_DIR;
const std::string Next = ZEPHRAKON_NEXT_VERSION_TEXT;

struct ServiceStop {
    ~ServiceStop() { (void)client::stop_service(core::ipc::instance_name(), 30000); }
};

// `version` with its last number raised by one ("0.1.1" gives "0.1.2").
std::string later_version(const std::string& version)
{
    const std::size_t dot = version.rfind('.');
    return version.substr(0, dot + 1) + std::to_string(std::stoi(version.substr(dot + 1)) + 1);
}

class ReleaseUpdate : public ::testing::Test {
protected:
    ReleaseUpdate()
    {
        environment_.set("HOME", (temp_ / "home").string());
        for (const char* name :
             {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY"})
            environment_.unset(name);
        std::filesystem::create_directories(temp_ / "home");
        environment_.set("ZEPHRAKON_INSTANCE", instance_);
    }

    // The programs of the first release (the build's) or of the next packaged as `version`, with
    // release.txt naming the package.
    std::filesystem::path release(const std::string& version, bool next = false)
    {
        std::vector<platform::PackageSource> files;
        for (const char* name : {"zeph", "zephrakond", "Zephrakon"})
            files.push_back({name, (next ? NextPrograms : Programs) / name});
        for (const char* name : {"zephrakon-shim", "libzephrakon-setup.so"})
            files.push_back({name, Programs / name});
        files.push_back({"release.txt", temp_.write("notes-" + version + ".txt", version)});
        const auto package = temp_ / ("Zephrakon-" + version + "-x64.zpk");
        std::string error;
        EXPECT_TRUE(test::kept(platform::build_package({platform::product_code_for(ZEPHRAKON_UPGRADE_CODE, version),
                                                        ZEPHRAKON_UPGRADE_CODE, version},
                                                       files, package),
                               error))
            << error;
        return package;
    }

    test::ProgramRun setup(const std::vector<std::string>& args)
    {
        return test::run_program(Programs / "zephrakon-setup", args, ours_);
    }

    std::optional<platform::ProductRecord> installed() const
    {
        return platform::find_related_product(home() / ".local/share/zephrakon-installer/products",
                                              ZEPHRAKON_UPGRADE_CODE);
    }

    // A display and the buses a screen reader needs, for the programs the test starts and the
    // reader it runs; they stay until the test ends. Fails the test naming what is missing.
    void open_reader_screen()
    {
        ASSERT_EQ(test::missing_reader_package(), "");
        display_ = std::make_unique<test::VirtualDisplay>();
        ASSERT_TRUE(display_->ready()) << display_->error();
        environment_.set("DISPLAY", display_->name());
        std::filesystem::create_directories(temp_ / "buses");
        buses_ = std::make_unique<test::AccessibilityBus>(temp_ / "buses");
        ASSERT_TRUE(buses_->ready()) << buses_->error();
    }

    std::filesystem::path home() const { return temp_ / "home"; }
    std::filesystem::path program(const char* name) const { return home() / ".local/lib/zephrakon" / name; }

    test::TempFolder temp_;
    test::EnvironmentGuard environment_;
    std::string instance_ = test::unique_instance_value("update");
    std::vector<std::pair<std::string, std::string>> ours_{{"ZEPHRAKON_INSTANCE", instance_}};
    std::unique_ptr<test::VirtualDisplay> display_;  // open_reader_screen's, before the buses
    std::unique_ptr<test::AccessibilityBus> buses_;  // in temp_, so they go first
};

TEST_F(ReleaseUpdate, UpdatesARunningInstallRefusesTheOlderOneAndACancelledUpdateLeavesItWhole)
{
    const std::string first = ZEPHRAKON_VERSION_TEXT;
    const std::string second = Next;
    const auto first_package = release(first);
    const auto second_package = release(second, true);
    const auto third_package = release(later_version(second), true);
    ASSERT_EQ(test::run_program(NextPrograms / "zeph", {"--version"}, ours_).out, "Zephrakon " + Next + "\n");

    ASSERT_EQ(setup({"--quiet", first_package.string()}).exit_code, 0);
    ASSERT_TRUE(installed());
    EXPECT_EQ(installed()->version, first);
    EXPECT_TRUE(std::filesystem::is_symlink(home() / ".local/bin/zeph"));
    EXPECT_TRUE(std::filesystem::exists(home() / ".local/share/applications/zephrakon.desktop"));
    ServiceStop stop_at_end;
    const auto started = test::run_program(home() / ".local/bin/zeph", {"service", "start"}, ours_);
    ASSERT_EQ(started.exit_code, 0) << started.out << started.err;
    ASSERT_TRUE(client::service_answers(core::ipc::instance_name()));

    // The update stops the running service before it replaces the programs.
    const auto updated = setup({"--quiet", second_package.string()});
    ASSERT_EQ(updated.exit_code, 0) << updated.err;
    EXPECT_FALSE(client::service_answers(core::ipc::instance_name()));
    ASSERT_TRUE(installed());
    EXPECT_EQ(installed()->version, second);
    EXPECT_EQ(test::read_text(program("release.txt")), second);
    const auto version = test::run_program(home() / ".local/bin/zeph", {"--version"}, ours_);
    EXPECT_EQ(version.out, "Zephrakon " + second + "\n");

    const auto downgrade = setup({"--quiet", first_package.string()});
    EXPECT_EQ(downgrade.exit_code, 1638 % 256);
    EXPECT_NE(downgrade.err.find("A newer Zephrakon is installed"), std::string::npos) << downgrade.err;
    EXPECT_EQ(test::read_text(program("release.txt")), second);

    // A third, cancelled once its files are in and linked, puts the second back whole.
    std::string error;
    const auto places = platform::default_install_places(std::nullopt);
    ASSERT_TRUE(places) << places.error();
    const auto cancelled =
        platform::install_package(third_package, *places, [](const platform::InstallerMessage& message) {
            return message.kind == platform::InstallerMessageKind::action_start && message.text == "CreateShortcuts"
                ? platform::InstallerAnswerCancel
                : platform::InstallerAnswerContinue;
        });
    EXPECT_EQ(cancelled, platform::InstallCancelled);
    EXPECT_EQ(installed()->version, second);
    EXPECT_EQ(test::read_text(program("release.txt")), second);
    EXPECT_EQ(test::run_program(home() / ".local/bin/zeph", {"--version"}, ours_).out, "Zephrakon " + second + "\n");

    const auto removed = setup({"--remove"});
    EXPECT_EQ(removed.exit_code, 0) << removed.err;
    EXPECT_FALSE(installed());
    EXPECT_FALSE(std::filesystem::exists(home() / ".local/lib/zephrakon"));
    EXPECT_FALSE(std::filesystem::is_symlink(home() / ".local/bin/zeph"));
    EXPECT_FALSE(std::filesystem::exists(home() / ".local/share/applications/zephrakon.desktop"));
}

// The package the service downloaded and checked, once its update is ready.
std::string ready_package(client::ServiceClient& service)
{
    const auto reply = service.call(core::protocol::methods::UpdatesStatus, nlohmann::json::object());
    if (!reply || !reply->ok || !reply->result.is_object() || reply->result.value("state", "") != "ready")
        return {};
    return reply->result.value("file", "");
}

// The service's process id and version; none while it doesn't answer.
std::optional<std::pair<int, std::string>> service_status()
{
    std::string error;
    auto service = test::kept(client::connect_service(core::ipc::instance_name(), 2000), error);
    const auto reply =
        service ? service->call(core::protocol::methods::Status, nlohmann::json::object()) : std::nullopt;
    if (!reply || !reply->ok || !reply->result.is_object())
        return std::nullopt;
    return std::pair{reply->result.value("pid", 0), reply->result.value("version", std::string())};
}

// The processes of this user whose program file `wanted` accepts.
std::vector<int> processes_whose_program(const std::function<bool(const std::filesystem::path&)>& wanted)
{
    std::vector<int> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        std::error_code unreadable;
        if (name.find_first_not_of("0123456789") == std::string::npos &&
            wanted(std::filesystem::read_symlink(entry.path() / "exe", unreadable)))
            found.push_back(std::stoi(name));
    }
    return found;
}

std::vector<int> processes_running(const std::filesystem::path& program)
{
    return processes_whose_program([&](const std::filesystem::path& running) { return running == program; });
}

// The removal runs: window programs started from a staged copy.
std::vector<int> staged_programs()
{
    return processes_whose_program([](const std::filesystem::path& running) {
        return running.filename() == "Zephrakon" &&
            platform::is_update_stage_name(running.parent_path().filename().string());
    });
}

// Ends the installed window programs that the test's runs started, by their ids.
struct WindowsEnd {
    std::filesystem::path program;
    ~WindowsEnd()
    {
        for (const int pid : processes_running(program))
            test::SeenProcess::look(pid).kill_if_left();
    }
};

// The first release installed, its window program running with the service it started, the feed
// offering the second: once the window is gone, the update run installs the package the service
// downloaded, stopping that service for the new files, and the new window program comes back with
// the new service.
TEST_F(ReleaseUpdate, TheUpdateRunInstallsTheReleaseTheServiceDownloadedAndZephrakonComesBack)
{
    ServiceStop stop_what_the_new_window_started;
    ASSERT_NO_FATAL_FAILURE(open_reader_screen());
    const auto second_package = release(Next, true);
    test::RuntimeFeed::Options options;
    options.runtimes = "nginx";
    options.app_version = Next;
    options.app_package = second_package;
    std::string error;
    const auto feed = test::RuntimeFeed::start(options, error);
    ASSERT_NE(feed, nullptr) << error;
    for (const auto& [name, value] : feed->environment()) {
        environment_.set(name, value);
        ours_.emplace_back(name, value);
    }
    // Under LeakSanitizer the window program's font patterns stay with fontconfig until it ends,
    // as in the display tests.
    ours_.emplace_back("LSAN_OPTIONS", "suppressions=" + temp_.write("lsan.supp", "leak:libfontconfig.so\n").string());

    ASSERT_EQ(setup({"--quiet", release(ZEPHRAKON_VERSION_TEXT).string()}).exit_code, 0);
    ServiceStop stop_at_end;
    WindowsEnd windows_end{program("Zephrakon")};
    // The installed window program starts its service.
    auto first_window = test::start_program(program("Zephrakon"), {"--tray"}, ours_);
    std::optional<std::pair<int, std::string>> before;
    ASSERT_TRUE(test::wait_until([&] { return (before = service_status()).has_value(); }, std::chrono::seconds(60)));
    EXPECT_EQ(before->second, ZEPHRAKON_VERSION_TEXT);
    auto service = test::kept(client::connect_service(core::ipc::instance_name(), 10000), error);
    ASSERT_TRUE(service) << error;
    (void)service->call(core::protocol::methods::UpdatesCheck, nlohmann::json::object());
    std::string package;
    const bool ready =
        test::wait_until([&] { return !(package = ready_package(*service)).empty(); }, std::chrono::minutes(2));
    ASSERT_TRUE(ready) << feed->app().dump();
    service.reset();
    // The window ends and leaves its service running, as it does once Update now started the run.
    const auto end_windows = [&] {
        for (const int pid : processes_running(program("Zephrakon")))
            test::SeenProcess::look(pid).kill_if_left();
        return test::wait_until([&] { return processes_running(program("Zephrakon")).empty(); },
                                std::chrono::seconds(10));
    };
    ASSERT_TRUE(end_windows());

    // A package changed after the service checked it is refused before anything stops; Close
    // opens the installed Zephrakon again.
    const std::string checked = test::read_text(package);
    (void)temp_.write("changed.zpk", checked + "x");
    std::filesystem::copy_file(temp_ / "changed.zpk", package, std::filesystem::copy_options::overwrite_existing);
    const auto output = temp_ / "dialog.txt";
    auto reader = test::start_reader(ZEPHRAKON_SOURCE_DIR "/tests/setup/update_dialog_reader.py", {}, output);
    ASSERT_TRUE(reader);
    const auto refused = test::run_program(program("Zephrakon"), {"--apply-update", package}, ours_);
    EXPECT_EQ(refused.exit_code, 1) << refused.err;
    EXPECT_TRUE(reader->wait(std::chrono::minutes(1)));
    EXPECT_EQ(test::read_text(output),
              "The update didn't finish: the installer changed after it was checked, so it "
              "wasn't used\nbutton Close\n");
    EXPECT_EQ(installed()->version, ZEPHRAKON_VERSION_TEXT);
    const auto after_refusal = service_status();
    ASSERT_TRUE(after_refusal);
    EXPECT_EQ(after_refusal->first, before->first);
    (void)temp_.write("checked.zpk", checked);
    std::filesystem::copy_file(temp_ / "checked.zpk", package, std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(end_windows());

    const auto run = test::run_program(program("Zephrakon"), {"--apply-update", package}, ours_);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    ASSERT_TRUE(installed());
    EXPECT_EQ(installed()->version, Next);
    EXPECT_EQ(test::read_text(program("release.txt")), Next);
    EXPECT_EQ(test::run_program(home() / ".local/bin/zeph", {"--version"}, ours_).out, "Zephrakon " + Next + "\n");
    // The new window program is back and starts the new service.
    EXPECT_TRUE(
        test::wait_until([&] { return !processes_running(program("Zephrakon")).empty(); }, std::chrono::seconds(60)));
    std::optional<std::pair<int, std::string>> after;
    EXPECT_TRUE(test::wait_until([&] { return (after = service_status()) && after->second == Next; },
                                 std::chrono::seconds(60)));
    EXPECT_FALSE(test::SeenProcess::look(before->first).runs());
}

}  // namespace
}  // namespace zephrakon::setup

namespace zephrakon::setup {
namespace {

// The browsers' certificate databases under the test's HOME: Chromium's and one Firefox profile's.
std::vector<std::filesystem::path> browser_databases(const std::filesystem::path& home)
{
    return {home / ".pki/nssdb", home / ".mozilla/firefox/p.default"};
}

constexpr std::string_view PathBlock = ">>> zephrakon shims >>>";

// What the reader finds on the choices page, then does.
constexpr std::string_view UninstallChoices = R"(page:
  heading Remove Zephrakon [enabled]
  label Zephrakon stops your projects, then removes the program from this computer. [enabled]
  label Always removed: the programs, the applications menu entry, the zeph command, the start at login and Zephrakon's certificate in your browsers. [enabled]
  label Also delete [enabled]
  check box Downloaded runtimes and caches [focusable checked enabled]
  label PHP, MariaDB, Node.js, Python and the web servers · 0.0 KB. They can be downloaded again. [enabled]
  check box Databases [focusable enabled]
  label Every project's database · 0.0 KB. This can't be undone. [enabled]
  push button Remove [focusable enabled]
  push button Cancel [focusable enabled]
databases ticked
removing
)";
// And on the removal run's result page, which it closes.
constexpr std::string_view UninstallResult = R"(page:
  heading Zephrakon has been removed [enabled]
  label Downloaded runtimes and caches and databases were deleted too. [enabled]
  push button Close [focusable enabled]
closed
)";

bool holds_authority(const std::filesystem::path& database)
{
    return test::run_shell_command("certutil -L -d " + test::shell_quote("sql:" + database.string()))
               .output.find("Zephrakon local CA") != std::string::npos;
}

// The installed release with its authority in the browsers, its autostart entry, zeph on the
// PATH, runtimes, a database and a project: Zephrakon --uninstall, read and clicked as a screen
// reader user would, takes all of it away but the projects.
TEST_F(ReleaseUpdate, TheUninstallScreensRemoveEverythingButTheProjects)
{
    ASSERT_EQ(test::run_shell_command("command -v certutil").exit_code, 0) << test::missing_package("libnss3-tools");
    ASSERT_NO_FATAL_FAILURE(open_reader_screen());
    const auto data = home() / ".local/share/zephrakon";
    (void)temp_.write("home/.mozilla/firefox/profiles.ini", "[Profile0]\nName=default\nIsRelative=1\nPath=p.default\n");
    for (const auto& database : browser_databases(home())) {
        std::filesystem::create_directories(database);
        ASSERT_EQ(test::run_shell_command("certutil -N -d " + test::shell_quote("sql:" + database.string()) +
                                          " --empty-password")
                      .exit_code,
                  0);
    }

    ASSERT_EQ(setup({"--quiet", release(ZEPHRAKON_VERSION_TEXT).string()}).exit_code, 0);
    (void)temp_.write("home/.local/share/zephrakon/config.json",
                      nlohmann::json{{"projects_dir", (home() / "Zephrakon/projects").string()}}.dump());
    ServiceStop stop_at_end;
    const auto trusted = test::run_program(home() / ".local/bin/zeph", {"trust"}, ours_);
    ASSERT_EQ(trusted.exit_code, 0) << trusted.out << trusted.err;
    for (const auto& database : browser_databases(home()))
        ASSERT_TRUE(holds_authority(database)) << database;
    (void)temp_.write("home/.local/share/zephrakon/runtimes/php-8.3/bin/php", "php");
    (void)temp_.write("home/.local/share/zephrakon/data/mariadb-11.4/ibdata1", "tables");
    (void)temp_.write("home/Zephrakon/projects/blog/index.php", "<?php echo 1;");
    const auto entry = window::autostart_entry_path(core::ipc::instance_name());
    ASSERT_TRUE(entry);
    const base::Result<void> written =
        window::write_autostart_entry(*entry, program("Zephrakon").string(), false, core::ipc::instance_name());
    ASSERT_TRUE(written) << written.error();
    const auto shims = test::run_program(home() / ".local/bin/zeph", {"shims", "install"}, ours_);
    ASSERT_EQ(shims.exit_code, 0) << shims.out << shims.err;
    ASSERT_NE(test::read_text(home() / ".profile").find(PathBlock), std::string::npos);
    ASSERT_TRUE(std::filesystem::exists(home() / ".config/environment.d/60-zephrakon.conf"));

    // The window program ends once its staged copy's removal run has taken over; a reader of its
    // own then reads that run's result page and closes it.
    const auto chose = temp_ / "chose.txt";
    auto reader = test::start_reader(ZEPHRAKON_SOURCE_DIR "/tests/setup/uninstall_reader.py", {"choose"}, chose);
    ASSERT_TRUE(reader);
    auto screens = ours_;
    screens.emplace_back("LSAN_OPTIONS",
                         "suppressions=" + temp_.write("lsan.supp", "leak:libfontconfig.so\n").string());
    const auto run = test::run_program(program("Zephrakon"), {"--uninstall"}, screens, std::chrono::minutes(4));
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_TRUE(reader->wait(std::chrono::minutes(1))) << test::read_text(chose);
    EXPECT_EQ(test::read_text(chose), UninstallChoices);
    const auto closed = temp_ / "closed.txt";
    reader = test::start_reader(ZEPHRAKON_SOURCE_DIR "/tests/setup/uninstall_reader.py", {"close"}, closed);
    ASSERT_TRUE(reader);
    EXPECT_TRUE(reader->wait(std::chrono::minutes(3))) << test::read_text(closed);
    EXPECT_EQ(test::read_text(closed), UninstallResult);
    EXPECT_TRUE(test::wait_until([&] { return !installed() && staged_programs().empty(); }, std::chrono::seconds(60)));
    for (const int pid : staged_programs())
        test::SeenProcess::look(pid).kill_if_left();

    EXPECT_FALSE(std::filesystem::exists(home() / ".local/lib/zephrakon"));
    EXPECT_FALSE(std::filesystem::is_symlink(home() / ".local/bin/zeph"));
    EXPECT_FALSE(std::filesystem::exists(home() / ".local/share/applications/zephrakon.desktop"));
    EXPECT_FALSE(std::filesystem::exists(*entry));
    EXPECT_EQ(test::read_text(home() / ".profile").find(PathBlock), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(home() / ".config/environment.d/60-zephrakon.conf"));
    for (const auto& database : browser_databases(home()))
        EXPECT_FALSE(holds_authority(database)) << database;
    EXPECT_FALSE(std::filesystem::exists(data / "runtimes"));
    EXPECT_FALSE(std::filesystem::exists(data / "data/mariadb-11.4"));
    EXPECT_EQ(test::read_text(home() / "Zephrakon/projects/blog/index.php"), "<?php echo 1;");
    EXPECT_FALSE(client::service_answers(core::ipc::instance_name()));
}

}  // namespace
}  // namespace zephrakon::setup

namespace zephrakon::setup {
namespace {

// The first release installed and its window program open on the list, the feed offering the
// next one, which the service has downloaded and checked: the bar offers Update now.
class UpdateNow : public ReleaseUpdate {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(open_reader_screen());
        test::RuntimeFeed::Options options;
        options.runtimes = "nginx";
        options.app_version = Next;
        options.app_package = release(Next, true);
        std::string error;
        feed_ = test::RuntimeFeed::start(options, error);
        ASSERT_NE(feed_, nullptr) << error;
        for (const auto& [name, value] : feed_->environment()) {
            environment_.set(name, value);
            ours_.emplace_back(name, value);
        }
        ours_.emplace_back("LSAN_OPTIONS",
                           "suppressions=" + temp_.write("lsan.supp", "leak:libfontconfig.so\n").string());
        const auto installed_first = setup({"--quiet", release(ZEPHRAKON_VERSION_TEXT).string()});
        ASSERT_EQ(installed_first.exit_code, 0) << installed_first.err;
        window::WindowSettings settings;
        settings.first_run_done = true;
        std::string kept;
        ASSERT_TRUE(test::kept(window::write_window_prefs(home() / ".local/share/zephrakon", settings, kept), error))
            << error;
    }

    // Starts the installed window program, which starts its service, and has the service fetch
    // the update; answers the window's process id.
    int open_window_with_update_ready()
    {
        window_ = test::start_program(program("Zephrakon"), {}, ours_);
        EXPECT_TRUE(test::wait_until([&] { return (first_service_ = service_status()).has_value(); },
                                     std::chrono::seconds(60)));
        std::string error;
        auto service = test::kept(client::connect_service(core::ipc::instance_name(), 10000), error);
        EXPECT_TRUE(service) << error;
        if (!service || !first_service_)
            return 0;
        EXPECT_EQ(first_service_->second, ZEPHRAKON_VERSION_TEXT);
        (void)service->call(core::protocol::methods::UpdatesCheck, nlohmann::json::object());
        EXPECT_TRUE(test::wait_until([&] { return !ready_package(*service).empty(); }, std::chrono::minutes(2)))
            << feed_->app().dump();
        return window_->pid();
    }

    std::unique_ptr<test::RuntimeFeed> feed_;
    ServiceStop stop_at_end_;
    WindowsEnd windows_end_{program("Zephrakon")};
    std::unique_ptr<platform::ChildProcess> window_;
    std::optional<std::pair<int, std::string>> first_service_;
};

// Update now in the bar, pressed as a screen reader user does: the window goes, its staged copy
// installs the next release (stopping the first service for it), and the new window program comes
// back with the new release's service.
TEST_F(UpdateNow, FromTheBarInstallsTheNextReleaseAndZephrakonComesBackOnIt)
{
    const int first_window = open_window_with_update_ready();
    ASSERT_NE(first_window, 0);
    const auto output = temp_ / "reader.txt";
    auto reader = test::start_reader(ZEPHRAKON_SOURCE_DIR "/tests/setup/update_now_reader.py",
                                     {std::to_string(first_window), "now", (temp_ / "commands").string()}, output);
    ASSERT_TRUE(reader);
    EXPECT_TRUE(reader->wait(std::chrono::minutes(4)));
    EXPECT_EQ(test::read_text(output), "bar: Zephrakon " + Next + " is ready\n");

    EXPECT_TRUE(test::wait_until([&] { return installed() && installed()->version == Next; }, std::chrono::minutes(2)))
        << test::read_text(output);
    EXPECT_EQ(test::read_text(program("release.txt")), Next);
    std::optional<std::pair<int, std::string>> after;
    EXPECT_TRUE(
        test::wait_until([&] { return (after = service_status()) && after->second == Next; }, std::chrono::minutes(2)));
    ASSERT_TRUE(after);
    EXPECT_FALSE(test::SeenProcess::look(first_service_->first).runs());
    std::error_code unreadable;
    EXPECT_EQ(std::filesystem::read_symlink("/proc/" + std::to_string(after->first) + "/exe", unreadable),
              program("zephrakond"));
    // The window is back: the installed program again, not the staged copy, which has ended.
    EXPECT_TRUE(test::wait_until(
        [&] {
            const auto windows = processes_running(program("Zephrakon"));
            return !windows.empty() && windows.front() != first_window && staged_programs().empty();
        },
        std::chrono::minutes(1)));
}

// An update that fails once the installer had the package offers "Open the installer", which opens
// the setup wizard on the package, with the update's lock let go so that the wizard's own "Open
// Zephrakon now" would start the window.
TEST_F(UpdateNow, AFailedUpdateOpensTheSetupWizardOnThePackage)
{
    // The desktop entry's place is taken, so the next release can't finish its install.
    const auto entry = home() / ".local/share/applications/zephrakon.desktop";
    ASSERT_TRUE(std::filesystem::remove(entry));
    std::filesystem::create_directory(entry);
    const int first_window = open_window_with_update_ready();
    ASSERT_NE(first_window, 0);
    const auto output = temp_ / "reader.txt";
    const auto commands = temp_ / "commands";
    auto reader = test::start_reader(ZEPHRAKON_SOURCE_DIR "/tests/setup/update_now_reader.py",
                                     {std::to_string(first_window), "installer", commands.string()}, output);
    ASSERT_TRUE(reader);
    const bool asked = test::wait_until([&] { return std::filesystem::exists(commands); }, std::chrono::minutes(4));
    EXPECT_TRUE(asked) << test::read_text(output);
    const auto lock_folder = platform::runtime_folder().value_or(home() / ".local/share/zephrakon");
    EXPECT_FALSE(window::update_in_progress(lock_folder, core::ipc::instance_name()));
    EXPECT_EQ(installed()->version, ZEPHRAKON_VERSION_TEXT);
    std::filesystem::remove(commands);
    EXPECT_TRUE(reader->wait(std::chrono::minutes(1)));
    EXPECT_EQ(test::reader_output(output, temp_.path()),
              "bar: Zephrakon " + Next +
                  " is ready\n"
                  "The update didn't finish: The installer stopped with error 1603: <temp>/home/.local/share/"
                  "applications/zephrakon.desktop is in the way\n"
                  "button Open the installer\n"
                  "button Close\n"
                  "setup wizard: Update, Cancel\n"
                  "setup wizard closed\n");
    EXPECT_TRUE(test::wait_until([&] { return staged_programs().empty(); }, std::chrono::seconds(30)));
}

}  // namespace
}  // namespace zephrakon::setup
