#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "client/service_client.h"
#include "tests/support/environment_guard.h"
#include "tests/support/reader_display.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/service_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"
#include "window/main/main_window.h"

// The start-up the window's end-to-end tests share: a private instance whose home, settings,
// runtime and data folders lie in the test's temporary folder, a real zephrakond on it and the
// main window, on a display of the test's own; both go when the test ends.
namespace zephrakon::test {

// The display of a screen reader test: reader_loop's Xvfb, session bus and accessibility bus.
class ReaderDisplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loop_ = reader_loop(); }
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(assert_reader_ready(loop_)); }

    static inline platform::UiLoop* loop_ = nullptr;
};

// Whether the test's runtime folder is one of its own or the one its accessibility bus lives in.
enum class RuntimeFolder : std::uint8_t { own, the_buses };

// `Display` is DisplayTest (an Xvfb) or ReaderDisplayTest.
template <typename Display>
class WindowServiceTest : public Display {
protected:
    // The instance's environment; the instance is named after `tag`. Proxies are unset (the local
    // feed is served on loopback) and the first run isn't forced.
    void use_private_instance(const std::string& tag, RuntimeFolder runtime = RuntimeFolder::own)
    {
        instance_value_ = unique_instance_value(tag);
        std::filesystem::create_directories(home());
        environment_.set("ZEPHRAKON_INSTANCE", instance_value_);
        environment_.set("HOME", home().string());
        environment_.set("XDG_CONFIG_HOME", (home() / ".config").string());
        environment_.set("ZEPHRAKON_DATA_DIR", data().string());
        if (runtime == RuntimeFolder::own) {
            std::filesystem::create_directories(temp_.path() / "run");
            std::filesystem::permissions(temp_.path() / "run", std::filesystem::perms::owner_all);
            environment_.set("XDG_RUNTIME_DIR", (temp_.path() / "run").string());
        }
        for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            environment_.unset(name);
        environment_.unset("ZEPHRAKON_FIRST_RUN");
    }

    void TearDown() override
    {
        close_window();
        quit_service();
    }

    [[nodiscard]] std::filesystem::path home() const { return temp_.path() / "home"; }
    [[nodiscard]] std::filesystem::path data() const { return temp_.path() / "data"; }

    // The service on the instance, with HOME and `extra` in its environment.
    void start_service(const std::vector<std::pair<std::string, std::string>>& extra = {})
    {
        ServiceOptions options{instance_value_, data(), {}, {{"HOME", home().string()}}, {}};
        for (const auto& pair : extra)
            options.environment.push_back(pair);
        service_ = std::make_unique<ServiceProcess>(options);
        ASSERT_TRUE(service_->wait_ready()) << service_->error_output();
    }

    void quit_service()
    {
        if (!service_ || service_->ended())
            return;
        (void)call("quit", nlohmann::json::object());
        (void)service_->wait_exit(std::chrono::seconds(10));
    }

    // The request's result; null when it was refused or the service didn't answer.
    nlohmann::json call(const std::string& method, const nlohmann::json& params)
    {
        std::string error;
        auto client = kept(client::connect_service(service_->instance(), 10000), error);
        auto reply = client ? client->call(method, params) : std::nullopt;
        return reply && reply->ok ? reply->result : nlohmann::json();
    }

    // The main window on the service, shown or hidden; each test waits for what it needs of it.
    void open_main(window::UiLanguage language, const window::WindowSettings& settings, bool show = true)
    {
        main_ = std::make_unique<window::MainWindow>(language, settings, service_->instance(), data());
        std::string error;
        ASSERT_TRUE(main_->create_window(show, error)) << error;
    }

    void close_window()
    {
        if (main_ && main_->native() && main_->native()->exists())
            main_->native()->destroy();
        main_.reset();
    }

    TempFolder temp_;
    std::string instance_value_;
    EnvironmentGuard environment_;
    std::unique_ptr<ServiceProcess> service_;
    std::unique_ptr<window::MainWindow> main_;
};

}  // namespace zephrakon::test
