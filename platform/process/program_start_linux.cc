#include "platform/process/program_start.h"

#include "platform/process/child_process.h"
#include "platform/process/child_start.h"
#include "platform/system_error.h"

namespace zephrakon::platform {

base::Result<void> start_detached(const std::filesystem::path& program, const std::vector<std::string>& args,
                                  const std::filesystem::path& working_dir)
{
    SpawnRequest request;
    request.program = program.string();
    request.argv.push_back(request.program);
    request.argv.insert(request.argv.end(), args.begin(), args.end());
    request.environment = current_environment();
    request.working_dir = working_dir.string();
    const base::Result<int> started = start_child(request, ChildTie::detached);
    if (!started)
        return SystemError{"", started.refusal().cause}.failure();
    return base::succeeded();
}

}  // namespace zephrakon::platform
