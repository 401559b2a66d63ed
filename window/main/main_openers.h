#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "window/main/main_view.h"
#include "window/panel/panel_layout.h"
#include "window/projects/project_info.h"
#include "window/shell/code_editor_detection.h"
#include "window/shell/window_settings.h"

// What the main window opens for a project on the desktop: its address in the browser, its folder
// in the file manager, a terminal in it, the code editor (found once, looked for again when the
// setting changed or it went) and ZephCMS Studio; and the address on the clipboard. A failure is
// said in a notice. UI thread only.
namespace zephrakon::window {

// What the openers ask of the window around them.
struct OpenerHooks {
    std::function<void(std::string_view text, bool error)> notice;
    // No code editor was found: the settings window at its code editor card.
    std::function<void()> open_editor_settings;
};

class MainOpeners {
public:
    // `settings` are the window's, read as they are when an editor is looked for; `data_folder`
    // holds the shims a terminal finds first.
    MainOpeners(MainView& view, const WindowSettings& settings, std::optional<std::filesystem::path> data_folder,
                OpenerHooks hooks);

    // What the panel's open row starts for the project (not the download).
    void open(OpenKind kind, const ProjectInfo& project);
    // ZephCMS Studio on the folder; `quiet` says nothing when it isn't installed.
    void open_in_studio(const std::string& folder, bool quiet);
    void explore_folder(const std::string& folder);
    void open_terminal_in(const std::string& folder);
    void open_in_editor(const std::string& folder);
    void copy_address(const std::string& address);
    // "Couldn't open" the thing named.
    void couldnt_open(std::string_view what);
    // The code editor "Open in" starts, looked for once; none when none was found.
    [[nodiscard]] std::optional<std::string> editor_name();
    // The code editor setting may have changed: the editors are looked for again when asked.
    void forget_editors();

private:
    void find_editors_once();

    MainView& view_;
    const WindowSettings& settings_;
    std::optional<std::filesystem::path> data_folder_;
    OpenerHooks hooks_;
    bool editors_checked_ = false;               // the code editors were looked for
    std::optional<EditorLaunch> chosen_editor_;  // what "Open in" starts, when one was found
};

}  // namespace zephrakon::window
