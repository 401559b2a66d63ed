/*
 * Sorts command kinds into those a pass runs in order and those acted on beforehand.
 */
#include "window/worker/command.h"

namespace zephrakon::window {

bool runs_in_pass(CommandKind kind)
{
    switch (kind) {
    case CommandKind::select_project:
    case CommandKind::start_service:
    case CommandKind::refresh:
    case CommandKind::stop_service:
        // The worker's loop scans a whole batch for these first, so a start queued behind other
        // commands still takes effect before that pass begins.
        return false;
    case CommandKind::set_project_on:
    case CommandKind::set_keep_running:
    case CommandKind::use_version:
    case CommandKind::database_login:
    case CommandKind::add_folder:
    case CommandKind::install_runtimes:
    case CommandKind::set_shared:
    case CommandKind::shared_login:
    case CommandKind::list_templates:
    case CommandKind::create_project:
    case CommandKind::load_runtime_list:
    case CommandKind::set_settings_open:
    case CommandKind::remove_runtime:
    case CommandKind::set_default_runtime:
    case CommandKind::cancel_job:
    case CommandKind::get_php:
    case CommandKind::set_php:
    case CommandKind::php_ini_files:
    case CommandKind::set_project_php:
    case CommandKind::web_settings:
    case CommandKind::send:
    case CommandKind::list_runtimes:
    case CommandKind::check_update:
    case CommandKind::cancel_update:
        // With no default label, compilers that check enum switches can point out a newly added
        // kind missing here.
        break;
    }
    return true;
}

}  // namespace zephrakon::window
