#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/ui/modal_dialog.h"
#include "window/shell/ui_language.h"
#include "window/update/update_arguments.h"
#include "window/update/update_install.h"

// The update run's whole life: a small dialog with the four steps and the progress while the
// installer thread works, then the new program started (exit code 0), or the reason it didn't
// finish with Close, which opens the installed program again (exit code 1). Once the installer had
// the package, "Open the installer" is offered too: it opens the setup wizard on the package,
// when that is still the one the service verified.
namespace zephrakon::window {

inline constexpr int UpdateOpenInstallerItem = 332;
// What the dialog ends with when "Open the installer" was pressed.
inline constexpr int UpdateOpenInstallerResult = 2;

struct UpdateDialogState {
    UiLanguage language = UiLanguage::english;
    std::shared_ptr<UpdateBox> box;
    std::string package;                 // what "Open the installer" opens
    std::filesystem::path staging_root;  // where its copy is checked again
    bool busy = true;
    bool failed = false;
};

[[nodiscard]] platform::DialogTemplate update_dialog_template(UiLanguage language);

std::int64_t update_dialog_proc(UpdateDialogState& state, const std::string& heading, platform::DialogHost& host,
                                std::uint32_t message, std::uint64_t wparam);

[[nodiscard]] int apply_update_phase(UiLanguage language, const ApplyUpdateArgs& args);

}  // namespace zephrakon::window
