// What the main window opens for a project on the desktop, and what it says when that fails.
#include "window/main/main_openers.h"

#include <system_error>
#include <utility>

#include "client/cms_studio.h"
#include "client/service_control.h"
#include "core/desktop/desktop_entries.h"
#include "core/encodings/text_direction.h"
#include "core/encodings/text_paths.h"
#include "core/settings/data_folder.h"
#include "platform/ui/clipboard.h"
#include "window/projects/folder_paths.h"
#include "window/projects/project_rules.h"
#include "window/shell/desktop_programs.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using namespace platform;

// The view and the settings are kept as references, so both must outlive this object; the data
// folder and the hooks are its own.
MainOpeners::MainOpeners(MainView& view, const WindowSettings& settings,
                         std::optional<std::filesystem::path> data_folder, OpenerHooks hooks)
    : view_(view)
    , settings_(settings)
    , data_folder_(std::move(data_folder))
    , hooks_(std::move(hooks))
{
}

// The first call runs the whole editor search; later calls answer from chosen_editor_ until
// forget_editors() or a vanished program clears it.
std::optional<std::string> MainOpeners::editor_name()
{
    find_editors_once();
    if (!chosen_editor_)
        return std::nullopt;
    return chosen_editor_->name;
}

void MainOpeners::forget_editors()
{
    editors_checked_ = false;
    chosen_editor_.reset();
}

void MainOpeners::open(OpenKind kind, const ProjectInfo& project)
{
    const std::string folder = project.path;
    switch (kind) {
    case OpenKind::browser: {
        // A project without a local address, or a service that isn't connected, opens nothing and
        // gives no notice.
        if (view_.snapshot().state == window::ConnectionState::connected && window::is_local_address(project.address))
            (void)open_address(project.address);
        break;
    }
    case OpenKind::folder:
        explore_folder(folder);
        break;
    case OpenKind::terminal:
        open_terminal_in(folder);
        break;
    case OpenKind::editor:
        open_in_editor(folder);
        break;
    // Kinds without a case of their own end up here, OpenKind::download too, so callers must not
    // pass that one.
    default:
        open_in_studio(folder, false);
        break;
    }
}

// `quiet` silences only a Studio that isn't found. A missing folder and a failed start are still
// told.
void MainOpeners::open_in_studio(const std::string& folder, bool quiet)
{
    if (!window::folder_exists(folder)) {
        couldnt_open(folder);
        return;
    }
    auto studio = client::find_cms_studio(core::program_search_from_environment());
    if (!studio && quiet)
        return;
    std::string reason;
    // An empty reason means success from here on, so a failed start with no error text gets a
    // fixed one; otherwise the failure would pass unnoticed.
    if (!studio)
        reason = window::ui_text(view_.language(), UiTextId::isnt_there_any_more);
    else if (auto opened = client::open_in_cms_studio(*studio, folder); !opened)
        reason = opened.error().empty() ? std::string("it didn't start") : opened.error();
    if (reason.empty())
        return;
    std::string name = view_.right_to_left() ? core::force_ltr("ZephCMS Studio") : "ZephCMS Studio";
    auto why = view_.right_to_left() ? core::isolate_direction(reason) : reason;
    hooks_.notice(window::ui_text_format(view_.language(), UiTextId::project_couldnt_open, {name, why}), true);
}

void MainOpeners::couldnt_open(std::string_view what)
{
    hooks_.notice(window::ui_text_format(view_.language(), UiTextId::main_couldnt_open, {std::string(what)}), true);
}

void MainOpeners::explore_folder(const std::string& folder)
{
    // The folder is checked first, so the file manager is never asked for a missing one; both
    // failures give the same notice.
    if (!window::folder_exists(folder) || !show_folder(core::utf8_to_path(folder)))
        couldnt_open(folder);
}

void MainOpeners::open_terminal_in(const std::string& folder)
{
    if (!window::folder_exists(folder)) {
        couldnt_open(folder);
        return;
    }
    std::filesystem::path shims;
    std::error_code failure;
    // The error_code overload gives false instead of throwing when the folder can't be read. The
    // shims path then stays empty and the terminal is opened all the same.
    if (data_folder_ && std::filesystem::is_directory(core::DataFolder(*data_folder_).shims(), failure))
        shims = core::DataFolder(*data_folder_).shims();
    if (!open_terminal(core::utf8_to_path(folder), shims))
        couldnt_open(folder);
}

void MainOpeners::find_editors_once()
{
    if (editors_checked_)
        return;
    // Set even when the search finds nothing, so an empty result is kept too and repeated calls
    // don't search again.
    editors_checked_ = true;
    chosen_editor_ = window::find_usable_code_editor(settings_.code_editor,
                                                     window::detect_editors(window::editor_search_from_environment()));
}

// The editor comes before the folder: with no editor found the settings open, even when the
// project's folder is gone.
void MainOpeners::open_in_editor(const std::string& folder)
{
    find_editors_once();
    if (!chosen_editor_) {
        hooks_.open_editor_settings();
        return;
    }
    if (!window::folder_exists(folder)) {
        couldnt_open(folder);
        return;
    }
    // A copy, because chosen_editor_ may be reset below while the notice still needs the editor's
    // name.
    auto editor = *chosen_editor_;
    std::string reason;
    std::error_code failure;
    // The editor was found earlier and may have been removed since. A path that can't be queried
    // counts as gone too.
    if (!std::filesystem::exists(editor.program, failure)) {
        reason = window::ui_text(view_.language(), UiTextId::isnt_there_any_more);
        // The next attempt looks for the editors again.
        editors_checked_ = false;
        chosen_editor_.reset();
    } else if (auto started = client::start_exe(editor.program, {folder}, core::utf8_to_path(folder)); !started) {
        reason = started.error().empty() ? std::string("it didn't start") : started.error();
    }
    if (reason.empty())
        return;
    auto name = view_.right_to_left() ? core::isolate_direction(editor.name) : editor.name;
    auto why = view_.right_to_left() ? core::isolate_direction(reason) : reason;
    hooks_.notice(window::ui_text_format(view_.language(), UiTextId::project_couldnt_open, {name, why}), true);
}

void MainOpeners::copy_address(const std::string& address)
{
    if (copy_text(address))
        hooks_.notice(window::ui_text(view_.language(), UiTextId::address_clipboard), false);
    else
        couldnt_open("clipboard");
}

}  // namespace zephrakon::window
