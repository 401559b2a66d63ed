// The build's programs as two releases: the first installed quietly and running its service,
// then updated to the second, which stops the service and replaces every file; the first again is
// refused as a downgrade, a third cancelled midway leaves the second whole, and the removal takes
// everything away.
#include <gtest/gtest.h>

#include "client/service_client.h"
#include "client/service_control.h"
#include "core/ipc/channel_name.h"
#include "core/protocol/methods.h"
#include "platform/installer/package_builder.h"
#include "platform/installer/package_install.h"
#include "platform/installer/product_record.h"
#include "tests/support/environment_guard.h"
#include "tests/support/program_run.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/runtime_feed.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"
#include "tests/support/virtual_display.h"
#include "tests/support/wait_until.h"

namespace zephrakon::setup {
namespace {

const std::filesystem::path Programs = ZEPHRAKON_BUILD_DIR "/bin";

struct ServiceStop {
    ~ServiceStop() { (void)client::stop_service(core::ipc::instance_name(), 30000); }
};

// The build's version with its last number raised by `step` ("0.1.0" and 1 give "0.1.1").
std::string later_version(int step)
{
    const std::string version = ZEPHRAKON_VERSION_TEXT;
    const std::size_t dot = version.rfind('.');
    return version.substr(0, dot + 1) + std::to_string(std::stoi(version.substr(dot + 1)) + step);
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

    // The build's programs packaged as `version`, with release.txt naming the package.
    std::filesystem::path release(const std::string& version)
    {
        std::vector<platform::PackageSource> files;
        for (const char* name : {"zeph", "zephrakond", "zephrakon-shim", "Zephrakon", "libzephrakon-setup.so"})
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

    std::filesystem::path home() const { return temp_ / "home"; }
    std::filesystem::path program(const char* name) const { return home() / ".local/lib/zephrakon" / name; }

    test::TempFolder temp_;
    test::EnvironmentGuard environment_;
    std::string instance_ = test::unique_instance_value("update");
    std::vector<std::pair<std::string, std::string>> ours_{{"ZEPHRAKON_INSTANCE", instance_}};
};

TEST_F(ReleaseUpdate, UpdatesARunningInstallRefusesTheOlderOneAndACancelledUpdateLeavesItWhole)
{
    const std::string first = ZEPHRAKON_VERSION_TEXT;
    const std::string second = later_version(1);
    const auto first_package = release(first);
    const auto second_package = release(second);
    const auto third_package = release(later_version(2));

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
    EXPECT_EQ(version.out, "Zephrakon " ZEPHRAKON_VERSION_TEXT "\n");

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
    EXPECT_EQ(test::run_program(home() / ".local/bin/zeph", {"--version"}, ours_).exit_code, 0);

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

// The first release installed and running, the feed offering the second: the installed window
// program's update run installs what the service downloaded and starts Zephrakon again, whose
// service comes back.
TEST_F(ReleaseUpdate, TheUpdateRunInstallsTheReleaseTheServiceDownloadedAndZephrakonComesBack)
{
    ServiceStop stop_what_the_new_window_started;
    test::VirtualDisplay display;
    ASSERT_TRUE(display.ready()) << display.error();
    environment_.set("DISPLAY", display.name());
    const std::string first = ZEPHRAKON_VERSION_TEXT;
    const std::string second = later_version(1);
    const auto first_package = release(first);
    const auto second_package = release(second);
    test::RuntimeFeed::Options options;
    options.runtimes = "nginx";
    options.app_version = second;
    options.app_package = second_package;
    std::string error;
    const auto feed = test::RuntimeFeed::start(options, error);
    ASSERT_NE(feed, nullptr) << error;
    for (const auto& [name, value] : feed->environment()) {
        environment_.set(name, value);
        ours_.emplace_back(name, value);
    }

    ASSERT_EQ(setup({"--quiet", first_package.string()}).exit_code, 0);
    ServiceStop stop_at_end;
    const auto started = test::run_program(home() / ".local/bin/zeph", {"service", "start"}, ours_);
    ASSERT_EQ(started.exit_code, 0) << started.out << started.err;
    auto service = test::kept(client::connect_service(core::ipc::instance_name(), 10000), error);
    ASSERT_TRUE(service) << error;
    (void)service->call(core::protocol::methods::UpdatesCheck, nlohmann::json::object());
    std::string package;
    const bool ready =
        test::wait_until([&] { return !(package = ready_package(*service)).empty(); }, std::chrono::minutes(2));
    if (!ready) {
        const auto reply = service->call(core::protocol::methods::UpdatesStatus, nlohmann::json::object());
        std::fprintf(stderr, "status: %s\napp: %s\n", reply ? reply->result.dump().c_str() : "no reply",
                     feed->app().dump().c_str());
    }
    ASSERT_TRUE(ready);
    service.reset();

    // Under LeakSanitizer the window program's font patterns stay with fontconfig until it ends,
    // as in the display tests.
    auto update_run = ours_;
    update_run.emplace_back("LSAN_OPTIONS",
                            "suppressions=" + temp_.write("lsan.supp", "leak:libfontconfig.so\n").string());
    const auto run = test::run_program(program("Zephrakon"), {"--apply-update", package}, update_run);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    ASSERT_TRUE(installed());
    EXPECT_EQ(installed()->version, second);
    EXPECT_EQ(test::read_text(program("release.txt")), second);
    // The new window program starts its service.
    EXPECT_TRUE(
        test::wait_until([] { return client::service_answers(core::ipc::instance_name()); }, std::chrono::seconds(60)));
}

}  // namespace
}  // namespace zephrakon::setup
