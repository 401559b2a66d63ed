/*
 * Checks the line shown for a tool step and the running of one, from a launch plan to its outcome
 * and log file. The running tests start a small helper program whose first argument tells it what
 * to do. Refusals to start are kept apart from steps that ran and ended badly.
 */
#include "core/runtimes/tool_step.h"

#include <gtest/gtest.h>

#include "tests/support/process_helper.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

TEST(ToolStepLine, QuotesOnlyArgumentsWithBlanks)
{
    EXPECT_EQ(tool_step_line("composer", {"create-project", "laravel/laravel", "my site"}),
              "$ composer create-project laravel/laravel \"my site\"");
    EXPECT_EQ(tool_step_line("pip", {"install", "-r", "requirements.txt"}), "$ pip install -r requirements.txt");
    // Without arguments no blank trails the tool's name.
    EXPECT_EQ(tool_step_line("npm", {}), "$ npm");
}

// The plan carries no arguments of its own, so the helper sees just the ones given here. The log
// lies in the caller's folder, which must outlive the step.
ToolStep helper_step(const test::TempFolder& folder, std::vector<std::string> args)
{
    ToolStep step;
    step.plan.program = test::process_helper_path();
    step.plan.env = {{"FROM_PLAN", "yes"}};
    step.args = std::move(args);
    step.working_dir = folder.path();
    step.log_file = folder / "step.log";
    return step;
}

// The step sets FROM_PLAN alone; the other three variables are added by run_tool_step to keep
// tools from asking questions or colouring the log.
TEST(RunToolStep, ExitCodeOutputAndQuietEnvironment)
{
    test::TempFolder folder;
    std::atomic<bool> cancel{false};
    std::string error;
    auto outcome = test::kept(
        run_tool_step(
            helper_step(folder, {"env", "FROM_PLAN", "COMPOSER_NO_INTERACTION", "NO_COLOR", "npm_config_color"}),
            cancel, {}),
        error);
    ASSERT_TRUE(outcome) << error;
    EXPECT_EQ(outcome->end, ToolStepEnd::exited);
    EXPECT_EQ(outcome->exit_code, 0u);
    EXPECT_EQ(test::read_text(folder / "step.log"),
              "FROM_PLAN=yes\nCOMPOSER_NO_INTERACTION=1\nNO_COLOR=1\nnpm_config_color=false\n");

    // A failing exit code is still an outcome, not an error: the step ran and ended by itself with
    // 3.
    outcome = test::kept(run_tool_step(helper_step(folder, {"exit", "3"}), cancel, {}), error);
    ASSERT_TRUE(outcome) << error;
    EXPECT_EQ(outcome->end, ToolStepEnd::exited);
    EXPECT_EQ(outcome->exit_code, 3u);
}

TEST(RunToolStep, CancelEndsTheStepAtTheNextPoll)
{
    test::TempFolder folder;
    std::atomic<bool> cancel{false};
    int polls = 0;
    std::string error;
    // The job is cancelled while the step runs: the poll that sees it ends the step.
    const auto outcome = test::kept(run_tool_step(helper_step(folder, {"sleep"}), cancel,
                                                  [&] {
                                                      if (++polls == 2)
                                                          cancel.store(true);
                                                  }),
                                    error);
    ASSERT_TRUE(outcome) << error;
    EXPECT_EQ(outcome->end, ToolStepEnd::cancelled);
    // The first poll lets the step go on, the second sets the flag, and no third one follows.
    EXPECT_EQ(polls, 2);
}

TEST(RunToolStep, AProgramThatCantStartIsAnError)
{
    test::TempFolder folder;
    ToolStep step = helper_step(folder, {});
    step.plan.program = folder / "missing-tool";
    std::atomic<bool> cancel{false};
    std::string error;
    // The message names the program without its folder, and the system's reason after the colon is
    // left unchecked.
    EXPECT_EQ(test::kept(run_tool_step(step, cancel, {}), error), std::nullopt);
    EXPECT_TRUE(error.starts_with("can't start missing-tool: ")) << error;
}

}  // namespace
}  // namespace zephrakon::core
