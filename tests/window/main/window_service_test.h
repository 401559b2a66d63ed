#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "client/service_client.h"
#include "platform/ui/modal_dialog.h"
#include "tests/support/environment_guard.h"
#include "tests/support/reader_display.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/service_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"
#include "window/main/main_window.h"
#include "window/main/window_start.h"

// The start-up the window's end-to-end tests share: a private instance whose home, settings,
// runtime and data folders lie in the test's temporary folder, a real zephrakond on it and the
// main window, opened through the program's own start-up on a display of the test's own; both go
// when the test ends.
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

    // The main window as the program opens it, shown or hidden: its claim on the instance that
    // ZEPHRAKON_INSTANCE names (the service's, or a stand-in's), then its start-up. Each test
    // waits for what it needs of it.
    void open_main(window::UiLanguage language, const window::WindowSettings& settings, bool show = true)
    {
        close_window();
        claim_ = window::claim_window_instance(data());
        ASSERT_EQ(claim_->outcome, window::WindowClaim::Outcome::ours);
        ASSERT_TRUE(claim_->lock.has_value());
        auto opened = window::open_main_window(*claim_, {language, settings, data(), show, {}});
        ASSERT_TRUE(opened) << opened.error();
        main_ = std::move(*opened);
    }

    void close_window()
    {
        if (main_ && main_->native() && main_->native()->exists())
            main_->native()->destroy();
        main_.reset();
        claim_.reset();
    }

    TempFolder temp_;
    std::string instance_value_;
    EnvironmentGuard environment_;
    std::unique_ptr<ServiceProcess> service_;
    std::optional<window::WindowClaim> claim_;  // the window's lock, held until after the window is gone
    std::unique_ptr<window::MainWindow> main_;
};

// Answers the dialog that the main window opens itself: `answer` runs once a dialog shows.
class DialogAnswerer {
public:
    DialogAnswerer(window::MainWindow& main, std::function<void(platform::DialogHost&)> answer)
        : main_(main)
        , answer_(std::move(answer))
    {
        main_.set_timer_hook([this](std::uintptr_t id) {
            if (id != Timer)
                return false;
            if (auto* dialog = platform::shown_dialog(); dialog != nullptr && !answered_) {
                answered_ = true;
                main_.native()->kill_timer(Timer);
                answer_(*dialog);
            }
            return true;
        });
        main_.native()->set_timer(Timer, 100);
    }
    ~DialogAnswerer() { main_.set_timer_hook({}); }
    [[nodiscard]] bool answered() const { return answered_; }

private:
    static constexpr std::uintptr_t Timer = 77;
    window::MainWindow& main_;
    std::function<void(platform::DialogHost&)> answer_;
    bool answered_ = false;
};

// The brightest and the darkest green channel inside the rectangle of the window's picture, to
// tell light text on a dark field from dark text on a light one; {0, 255} without a picture.
inline std::pair<std::uint32_t, std::uint32_t> green_extremes(platform::NativeWindow& window, const window::Rect& rect)
{
    std::pair<std::uint32_t, std::uint32_t> found{0, 255};
    auto shot = window.capture();
    if (!shot)
        return found;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            const std::uint32_t green = (shot->pixel(x, y) >> 8) & 0xFF;
            found = {std::max(found.first, green), std::min(found.second, green)};
        }
    }
    return found;
}

}  // namespace zephrakon::test
