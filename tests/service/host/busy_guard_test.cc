/*
 * A BusyGuard keeps a project's name in the service's busy_projects set for as long as it lives,
 * and these tests check that a second guard for the name is turned away without disturbing the
 * first. They also fix the wording of the refusal.
 */
#include "service/host/busy_guard.h"

#include <optional>

#include <gtest/gtest.h>

#include "service/host/service.h"

namespace zephrakon::service {
using namespace core;

namespace {

TEST(BusyGuard, OneHolderPerNameAndTheNameGoesWithIt)
{
    Service service;
    {
        BusyGuard first(service, "blog");
        EXPECT_TRUE(first.held());
        {
            // The same name is refused while first lives; another name is independent of it.
            BusyGuard second(service, "blog");
            EXPECT_FALSE(second.held());
            BusyGuard other(service, "shop");
            EXPECT_TRUE(other.held());
        }
        // The guard that didn't insert the name doesn't take it away.
        EXPECT_EQ(service.busy_projects, (std::set<std::string>{"blog"}));
    }
    EXPECT_TRUE(service.busy_projects.empty());
    // Once its holder has gone, the name can be taken again.
    std::optional<BusyGuard> later;
    later.emplace(service, "blog");
    EXPECT_TRUE(later->held());
}

TEST(BusyGuard, BusyRefusalNamesTheProject)
{
    const base::Refusal refusal = busy_refusal("blog");
    EXPECT_EQ(refusal.code, "busy");
    EXPECT_EQ(refusal.message, "blog is being renamed or removed just now; try again in a moment");
}

}  // namespace
}  // namespace zephrakon::service
