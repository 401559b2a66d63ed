#include "window/uninstall/removal_start.h"

#include "client/service_control.h"
#include "platform/installer/install_links.h"
#include "platform/installer/program_stage.h"

namespace zephrakon::window {

bool start_removal_run(const RemovalNotes& notes, std::string& error)
{
    const auto staged = platform::stage_own_program_copy();
    if (!staged) {
        error = staged.error();
        return false;
    }
    const auto notes_file = staged->parent_path() / "remove-program.json";
    if (auto written = platform::write_file_atomically(notes_file, removal_notes_json(notes), 0600); !written) {
        error = written.error();
        return false;
    }
    const auto started = client::start_program(*staged, {"--remove-program", notes_file.string()});
    if (!started)
        error = started.error();
    return started.ok();
}

}  // namespace zephrakon::window
