#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/modal_dialog.h"
#include "window/shell/ui_language.h"
#include "window/uninstall/uninstall_answer.h"
#include "window/uninstall/uninstall_data.h"

// The uninstall screens: the choices (what else is deleted), then the three steps while the
// removal works away from the UI thread, then either the removal run of the program or a page
// that says what happened. Each screen's layout and procedure are plain functions for tests and
// shots.
namespace zephrakon::window {

// The choices screen: the question, the "Also delete" choices with their details, Remove and Cancel.
[[nodiscard]] platform::DialogTemplate uninstall_choices_template(std::size_t choices, bool right_to_left);

struct UninstallChoicesState {
    UiLanguage language = UiLanguage::english;
    std::vector<UninstallChoiceItem> choices;
    std::uint32_t bits = 0;  // the ticks when Remove was pressed
};

// Ends with 1 on Remove (the ticks in `bits`), 0 on Cancel.
std::int64_t uninstall_choices_proc(UninstallChoicesState& state, platform::DialogHost& host, std::uint32_t message,
                                    std::uint64_t wparam);

// Where the removal got to, shared by the worker thread and the progress screen.
struct UninstallProgressBox {
    std::mutex lock;
    int step = 0;  // 0 the certificate, 1 stopping, 2 deleting
    bool finished = false;
    bool failed = false;  // the removal stopped at `step`
    std::string heading;  // the page's heading once finished
    std::string body;
    bool handed_over = false;  // the removal run of the program took over
};

// The progress screen: a heading, the three steps with their marks, the outcome, Close.
[[nodiscard]] platform::DialogTemplate uninstall_progress_template(bool right_to_left);

struct UninstallProgressState {
    UiLanguage language = UiLanguage::english;
    std::shared_ptr<UninstallProgressBox> box;
};

std::int64_t uninstall_progress_proc(UninstallProgressState& state, platform::DialogHost& host, std::uint32_t message,
                                     std::uint64_t wparam);

// The steps of the removal, each after the one before, until the outcome is in `box`: the
// certificate, the clean of `data_folder`, then the removal run of the program when a package
// installed it.
void run_uninstall(UiLanguage language, UninstallTicks ticks, const std::filesystem::path& data_folder,
                   UninstallProgressBox& box);

// The whole screens for this user's data folder; 0 when the removal run took over or the user
// cancelled, 1 when the removal failed.
[[nodiscard]] int uninstall_screens_phase(UiLanguage language, const std::optional<std::filesystem::path>& data_folder);

}  // namespace zephrakon::window
