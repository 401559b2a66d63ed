// The reserved site names and the port ranges, as the messages that name them read.
#include "core/names/site_names.h"

#include <gtest/gtest.h>

#include "core/net/port_ranges.h"

namespace zephrakon::core {
namespace {

TEST(SiteNamesTest, MessagesNameTheRangesAndTheSharedSites)
{
    EXPECT_EQ(no_pool_port_message(), "there's no free port for PHP from 9100 upwards");
    EXPECT_EQ(no_app_port_message(), "there's no free port for projects' own servers from 9300 upwards");
    EXPECT_EQ(no_web_ports_message(), "ports 80/443 and 8080-8099/8443-8462 are all taken by other programs");
    EXPECT_EQ(site_user_name("_shared"), "shared sites");
    EXPECT_EQ(site_user_name("shop"), "shop");
    EXPECT_EQ(site_user_name("_phpmyadmin"), "_phpmyadmin");
}

}  // namespace
}  // namespace zephrakon::core
