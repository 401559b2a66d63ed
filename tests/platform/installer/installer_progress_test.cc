#include "platform/installer/installer_progress.h"

#include <gtest/gtest.h>

namespace zephrakon::platform {
namespace {

TEST(InstallerProgress, FollowsResetsReportsAndTicks)
{
    struct Step {
        char kind;  // 'u' update, 't' tick
        int type, f2, f3, f4;
    };
    struct Row {
        const char* name;
        std::vector<Step> steps;
        double fraction;
        int permille;
    };
    const Row rows[] = {
        {"report before any reset", {{'u', 2, 300, 0, 0}, {'t', 0, 0, 0, 0}}, 0.0, 0},
        {"backward reset is full", {{'u', 0, 1000, 1, 0}}, 1.0, 1000},
        {"backward report", {{'u', 0, 1000, 1, 0}, {'u', 2, 250, 0, 0}}, 0.75, 750},
        {"planning hides progress", {{'u', 0, 1000, 0, 1}, {'u', 2, 500, 0, 0}}, 0.0, 0},
        {"planning ends at the next reset",
         {{'u', 0, 1000, 0, 1}, {'u', 0, 1000, 0, 0}, {'u', 2, 500, 0, 0}},
         0.5,
         500},
        {"negative report below zero", {{'u', 0, 1000, 0, 0}, {'u', 2, 200, 0, 0}, {'u', 2, -300, 0, 0}}, 0.0, 0},
        {"beyond the total", {{'u', 0, 1000, 0, 0}, {'u', 2, 1500, 0, 0}}, 1.0, 1000},
        {"negative total and addition", {{'u', 0, -5, 0, 0}, {'u', 3, -5, 0, 0}, {'u', 2, 1, 0, 0}}, 0.0, 0},
        {"ticks move while asked", {{'u', 0, 100, 0, 0}, {'u', 1, 10, 1, 0}, {'t', 0, 0, 0, 0}}, 0.1, 100},
        {"ticks stop without asking",
         {{'u', 0, 100, 0, 0}, {'u', 1, 10, 1, 0}, {'u', 1, 10, 0, 0}, {'t', 0, 0, 0, 0}},
         0.0,
         0},
        {"a reset stops ticks",
         {{'u', 0, 100, 0, 0}, {'u', 1, 10, 1, 0}, {'u', 0, 100, 0, 0}, {'t', 0, 0, 0, 0}},
         0.0,
         0},
        {"thousandths truncate", {{'u', 0, 10000, 0, 0}, {'u', 2, 9999, 0, 0}}, 0.9999, 999},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        InstallerProgress progress;
        for (const Step& step : row.steps) {
            if (step.kind == 'u')
                progress.update(step.type, step.f2, step.f3, step.f4);
            else
                progress.tick();
        }
        EXPECT_DOUBLE_EQ(progress.fraction(), row.fraction);
        EXPECT_EQ(progress.permille(), row.permille);
    }
}

}  // namespace
}  // namespace zephrakon::platform
