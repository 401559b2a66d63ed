#pragma once

#include <string>

#include "base/result/result.h"
#include "setup/setup_exports.h"

// libzephrakon-setup.so as a program that doesn't link it sees it: loaded once per process from
// beside the running program, its exports resolved by name into one table. A program without the
// library still starts; only what needs the library is refused.
namespace zephrakon::setup {

struct SetupLibrary {
    decltype(&zephrakon_setup_run) setup_run;
    decltype(&zephrakon_uninstall_open) open;
    decltype(&zephrakon_uninstall_choices) choices;
    decltype(&zephrakon_uninstall_step) step;
    decltype(&zephrakon_uninstall_message) message;
    decltype(&zephrakon_uninstall_place) place;
    decltype(&zephrakon_uninstall_dialog_message) dialog_message;
    decltype(&zephrakon_uninstall_forward) forward;
    decltype(&zephrakon_uninstall_close) close;
    decltype(&zephrakon_remove_program) remove_program;
};

inline constexpr const char* SetupLibraryName = "libzephrakon-setup.so";

// The table (never null), loading the library on the first success; refused with "<library>:
// <reason>", or "<library>: not the libzephrakon-setup.so this Zephrakon needs" when an export is
// missing. A failure isn't remembered: the next call tries again. Call from one thread.
[[nodiscard]] base::Result<const SetupLibrary*> load_setup_library();

}  // namespace zephrakon::setup
