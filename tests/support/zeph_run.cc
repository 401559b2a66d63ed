#include "tests/support/zeph_run.h"

#include <chrono>

#include <gtest/gtest.h>

#include "core/processes/child_process.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::test {

ZephRun run_zeph(const std::filesystem::path& scratch, const std::filesystem::path& folder,
                 const std::string& arguments, const std::vector<std::pair<std::string, std::string>>& environment)
{
    core::ProcessRequest request;
    request.program = "/bin/sh";
    request.raw_args = core::shell_quote(ZEPHRAKON_BUILD_DIR "/bin/zeph") + " " + arguments + " </dev/null >" +
        core::shell_quote((scratch / "out").string()) + " 2>" + core::shell_quote((scratch / "err").string());
    request.working_dir = folder;
    request.env_set = environment;
    request.log_file = scratch / "log";
    std::string error;
    auto child = core::start_process(request, error);
    EXPECT_TRUE(child) << error;
    ZephRun run;
    if (child)
        run.code = child->wait(std::chrono::seconds(60));
    run.out = read_text(scratch / "out");
    run.err = read_text(scratch / "err");
    return run;
}

}  // namespace zephrakon::test
