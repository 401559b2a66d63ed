#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result/result.h"
#include "platform/ui/instance_lock.h"
#include "window/main/main_window.h"
#include "window/shell/window_arguments.h"

// The window program's start: one window process per user and instance, a second start handed
// over to the first, and the --measure start-up probe.
namespace zephrakon::window {

// The argument after the first "--measure" when it is not empty and doesn't begin with '-'.
[[nodiscard]] std::optional<std::string> measure_argument(const std::vector<std::string>& arguments);

struct MeasureReport {
    std::int64_t first_window_ms = 0;
    std::uint64_t private_bytes = 0;
    std::uint64_t working_set_bytes = 0;
};

// {"first_window_ms":..,"private_bytes":..,"working_set_bytes":..} and a line feed.
[[nodiscard]] std::string measure_report_line(const MeasureReport& report);

// Hands a second start over to the running window: show it (or open the uninstall screens), then
// the backup path when there is one. Up to 20 attempts 100 ms apart; false when none answered.
[[nodiscard]] bool hand_over(const std::string& instance, const window::WindowArguments& arguments, bool uninstall);

// A window run's claim on its instance: one window process per user and instance.
struct WindowClaim {
    enum class Outcome : std::uint8_t { ours, updating, other_window };
    Outcome outcome = Outcome::ours;
    std::string instance;                        // the service's name (core::ipc::instance_name)
    std::optional<platform::InstanceLock> lock;  // held from before the window exists until after it's gone
};

// Claims the instance that ZEPHRAKON_INSTANCE names, with the lock in the runtime folder (the
// data folder without one): `updating` while an update run holds the instance, `other_window`
// while another window process holds it. A lock that can't be made leaves the run to go on as
// the first one anyway.
[[nodiscard]] WindowClaim claim_window_instance(const std::optional<std::filesystem::path>& data_folder);

// How the window run's main window is made.
struct MainWindowStart {
    UiLanguage language = UiLanguage::english;
    WindowSettings settings;
    std::optional<std::filesystem::path> data_folder;
    bool show = true;
    std::function<void(MainWindow&)> before_create;  // hooks to set before the window exists
};

// The main window on the claimed instance, created as the program creates it; refused with the
// creation's error. The program and its display tests share this start-up and the claim's, so a
// test runs under the process the program sets up.
[[nodiscard]] base::Result<std::unique_ptr<MainWindow>> open_main_window(const WindowClaim& claim,
                                                                         const MainWindowStart& start);

// Runs the window program; the process's exit code.
[[nodiscard]] int run_window_program(const std::vector<std::string>& arguments);

}  // namespace zephrakon::window
