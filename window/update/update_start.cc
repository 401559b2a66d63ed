#include "window/update/update_start.h"

#include "client/service_control.h"
#include "platform/installer/program_stage.h"

namespace zephrakon::window {

bool start_update_run(const ApplyUpdateArgs& args, std::string& error)
{
    const auto arguments = apply_update_arguments(args);
    if (arguments.empty()) {
        error = args.package + ": not an update package";
        return false;
    }
    const auto staged = platform::stage_own_program_copy();
    const auto started = staged ? client::start_program(*staged, arguments) : core::Result<void>(staged.refusal());
    if (!started)
        error = started.error();
    return started.ok();
}

}  // namespace zephrakon::window
