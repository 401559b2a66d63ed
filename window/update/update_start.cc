#include "window/update/update_start.h"

#include "client/service_control.h"
#include "platform/installer/program_stage.h"

namespace zephrakon::window {

base::Result<void> start_update_run(const ApplyUpdateArgs& args)
{
    const auto arguments = apply_update_arguments(args);
    if (arguments.empty())
        return base::failed(args.package + ": not an update package");
    ZEPH_TRY(const auto staged, platform::stage_own_program_copy());
    return client::start_program(staged, arguments);
}

}  // namespace zephrakon::window
