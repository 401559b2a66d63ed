/*
 * Feeds hand-made installer messages to InstallerRun and looks at its two outputs: what it posts
 * through the callback and the answer it returns for each message. What is posted depends on the
 * messages before, so the order of the handle calls is part of each test.
 */
#include "setup/installer_run.h"

#include <gtest/gtest.h>

namespace zephrakon::setup {
namespace {

using platform::InstallerMessage;
using platform::InstallerMessageKind;

// The first number says what the message does: 0 starts a new count with f2 as its total, 2 adds
// f2 to the count.
InstallerMessage progress(int type, int f2, int f3 = 0, int f4 = 0)
{
    return {InstallerMessageKind::progress, {type, f2, f3, f4}, {}};
}

InstallerMessage action(const char* name)
{
    return {InstallerMessageKind::action_start, {}, name};
}

TEST(InstallerRun, PostsTheFirstProgressAndForwardStepsOnly)
{
    std::vector<std::pair<WorkerMessage, std::uint32_t>> posted;
    InstallerRun run([&](WorkerMessage message, std::uint32_t value) { posted.emplace_back(message, value); });
    (void)run.handle(progress(0, 1000, 0, 1));
    (void)run.handle(action("InstallValidate"));  // planning: no step yet
    (void)run.handle(progress(0, 1000));
    (void)run.handle(progress(2, 0));
    (void)run.handle(action("InstallValidate"));
    (void)run.handle(action("InstallInitialize"));
    (void)run.handle(action("RemoveExistingProducts"));
    (void)run.handle(action("CreateShortcuts"));
    (void)run.handle(action("WriteEnvironmentStrings"));
    (void)run.handle(progress(2, 500));
    // CreateShortcuts has already moved on to step 3, so WriteEnvironmentStrings, step 2, posts
    // nothing. InstallInitialize adds no post either, and zero progress is posted once though more
    // than one message reports it. The last message adds 500 to a total of 1000.
    const std::vector<std::pair<WorkerMessage, std::uint32_t>> expected = {{WorkerMessage::progress, 0},
                                                                           {WorkerMessage::step, 0},
                                                                           {WorkerMessage::step, 1},
                                                                           {WorkerMessage::step, 3},
                                                                           {WorkerMessage::progress, 500}};
    EXPECT_EQ(posted, expected);
}

TEST(InstallerRun, ACancelIsTheAnswerToTheNextProgressOrActionButNotToAnError)
{
    std::vector<WorkerMessage> posted;
    InstallerRun run([&](WorkerMessage message, std::uint32_t) { posted.push_back(message); });
    EXPECT_EQ(run.handle(progress(0, 10)), platform::InstallerAnswerContinue);
    run.request_cancel();
    EXPECT_EQ(run.handle(progress(2, 1)), platform::InstallerAnswerCancel);
    // One request_cancel holds for the progress and action messages that follow; the first answer
    // doesn't use it up.
    EXPECT_EQ(run.handle({InstallerMessageKind::action_data, {}, "zeph"}), platform::InstallerAnswerCancel);
    EXPECT_EQ(run.handle(action("InstallFiles")), platform::InstallerAnswerCancel);
    EXPECT_EQ(run.handle({InstallerMessageKind::error, {}, "disk full"}), platform::InstallerAnswerContinue);
    EXPECT_EQ(run.last_error(), "disk full");
    // After this, handle still takes messages but posts none, so the count must stay as it was.
    run.detach_window();
    const auto before = posted.size();
    (void)run.handle(progress(2, 5));
    EXPECT_EQ(posted.size(), before);
}

}  // namespace
}  // namespace zephrakon::setup
