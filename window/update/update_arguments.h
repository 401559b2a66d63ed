#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "window/shell/ui_language.h"

// The command line of the update run: the window program started again with "--apply-update" and
// the package the service downloaded and checked, once the old window may close.
namespace zephrakon::window {

struct ApplyUpdateArgs {
    std::string package;             // full path of the .zpk package
    std::string instance;            // the --instance value; empty for the default instance
    std::optional<UiLanguage> lang;  // the --lang value when it names a UI language
};

// The update run's arguments, or none when this is no update run: "--apply-update" followed by a
// package path ending in ".zpk" (exactly, lower case), then optionally "--instance <name>" and
// "--lang <code>" anywhere.
[[nodiscard]] std::optional<ApplyUpdateArgs> read_apply_update_args(const std::vector<std::string>& arguments);

// The arguments (after the program) that read_apply_update_args reads back; empty when the package
// isn't a .zpk path.
[[nodiscard]] std::vector<std::string> apply_update_arguments(const ApplyUpdateArgs& args);

// The version in a package file named "Zephrakon-<version>-x64.zpk"; empty for another name.
[[nodiscard]] std::string update_version_of(std::string_view package);

}  // namespace zephrakon::window
