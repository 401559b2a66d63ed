#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "window/panel/panel_versions.h"
#include "window/worker/snapshot.h"

// The new-project wizard's own state and the rules its steps share with the main window: where
// a new project goes and when its creation counts as running. Pure; UI thread.
namespace zephrakon::window {

enum class WizardStep : std::uint8_t { template_choice = 0, name_and_folder = 1, versions = 2, making = 3 };

// The wizard's items, numbered as the main window's hit kinds 23 to 31 so a click, a key and a
// screen reader's action name them alike.
enum class WizardHit : std::uint8_t {
    none = 0,
    card = 23,
    menu = 24,
    name = 25,  // the name field: focus only, it takes its own clicks
    browse = 26,
    add_folder = 27,
    from_backup = 28,
    cancel = 29,
    back = 30,
    primary = 31,
};

struct WizardItem {
    WizardHit kind = WizardHit::none;
    int index = -1;  // the card's template or the menu; -1 for the others
    friend bool operator==(const WizardItem&, const WizardItem&) = default;
};

// One per main window; closed is the default, and opening or closing replaces the whole record.
struct WizardState {
    bool open = false;
    WizardStep step = WizardStep::template_choice;
    std::size_t card = 0;                        // the chosen template card
    std::string template_id;                     // the template steps 1 and 2 belong to
    bool studio = false;                         // that template opens the new project in ZephCMS Studio
    std::string folder;                          // the parent folder, kept across Back and Next
    std::string name;                            // the name typed on step 1
    std::map<std::string, std::size_t> choices;  // the user's pick per version menu key
    std::vector<VersionRow> menus;               // the Versions step's menus, made when step 1 is left
    WizardItem focus;                            // the wizard's keyboard focus
};

// The folder a new project goes in when the user hasn't chosen one: the service's own projects
// folder (projects.list's "projects_dir"), so the wizard, the backups and the service agree.
// Empty when the service names none; the wizard then has no second default of its own.
[[nodiscard]] std::string new_project_folder(const Snapshot& snapshot);

// True while a creation job may still be running: the wizard is open on its making step and the
// job has neither ended (the worker stopped asking, whatever the last status said) nor reported
// "done", "failed" or "cancelled".
[[nodiscard]] bool creation_busy(const WizardState& state, const CreateJob& job);

// What the name field lets the user type: "-", digits and ASCII letters (the field lowers the
// capitals). Everything else is refused as it is typed; a pasted name is checked on Next.
[[nodiscard]] bool typed_name_character(char32_t character);

}  // namespace zephrakon::window
