/*
 * Pins how a job's "state" text maps to JobState and which "kind" marks a backup. Both readers
 * take the whole parsed reply, so the rows also cover replies that lack the member or aren't
 * objects at all.
 */
#include "client/job_state.h"

#include <gtest/gtest.h>

namespace zephrakon::client {
namespace {

TEST(JobState, ReadsEachStateByItsName)
{
    const struct {
        const char* name;
        const char* job;
        // JobState::other and JobState::none differ: other means there was a non-empty text that
        // matched no name, as with "Running", whose capital letter counts. An empty, missing or
        // mistyped state is none.
        JobState state;
    } rows[] = {
        {"running", R"({"state": "running"})", JobState::running},
        {"queued", R"({"state": "queued"})", JobState::queued},
        {"checking", R"({"state": "checking"})", JobState::checking},
        {"downloading", R"({"state": "downloading"})", JobState::downloading},
        {"installing", R"({"state": "installing"})", JobState::installing},
        {"done", R"({"state": "done"})", JobState::done},
        {"cancelled", R"({"state": "cancelled"})", JobState::cancelled},
        {"failed", R"({"state": "failed"})", JobState::failed},
        {"another text", R"({"state": "Running"})", JobState::other},
        {"an empty state", R"({"state": ""})", JobState::none},
        {"no state", R"({})", JobState::none},
        {"a state that isn't text", R"({"state": 1})", JobState::none},
        {"no object", R"("running")", JobState::none},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(read_job_state(nlohmann::json::parse(row.job)), row.state);
    }
}

// A missing kind is not taken for a backup.
TEST(JobState, OnlyABackupKindIsABackup)
{
    EXPECT_TRUE(is_backup_job(nlohmann::json::parse(R"({"kind": "backup"})")));
    EXPECT_FALSE(is_backup_job(nlohmann::json::parse(R"({"kind": "restore"})")));
    EXPECT_FALSE(is_backup_job(nlohmann::json::parse(R"({})")));
}

}  // namespace
}  // namespace zephrakon::client
