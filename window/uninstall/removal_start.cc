/*
 * Hands the removal over to a staged copy of the program. The notes must be written before the
 * copy starts, as it reads them from the path on its command line.
 */
#include "window/uninstall/removal_start.h"

#include "client/service_control.h"
#include "platform/installer/install_links.h"
#include "platform/installer/program_stage.h"

namespace zephrakon::window {

base::Result<void> start_removal_run(const RemovalNotes& notes)
{
    ZEPH_TRY(const auto staged, platform::stage_own_program_copy());
    const auto notes_file = staged.parent_path() / "remove-program.json";
    ZEPH_TRY_VOID(platform::write_file_atomically(notes_file, removal_notes_json(notes), 0600));
    return client::start_program(staged, {"--remove-program", notes_file.string()});
}

}  // namespace zephrakon::window
