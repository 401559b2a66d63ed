#include "service/host/wiring/phpmyadmin_servers.h"

#include <gtest/gtest.h>

namespace zephrakon::service {
namespace {

using nlohmann::json;

TEST(PhpMyAdminServers, OnlyServersWithASeriesAndAnUnsignedPortAreOffered)
{
    const json listed = json::parse(R"({"servers": [
        {"series": "10.11", "port": 3307},
        {"series": "10.6", "port": -3306},
        {"series": "11.4", "port": 65536},
        {"port": 3309},
        {"series": 11.8, "port": 3310},
        "10.5",
        {"series": "11.8", "port": 65535}]})");
    EXPECT_EQ(phpmyadmin_servers_of(listed), (std::vector<PhpMyAdminServer>{{"10.11", 3307}, {"11.8", 65535}}));
    EXPECT_TRUE(phpmyadmin_servers_of(json::object()).empty());
    EXPECT_TRUE(phpmyadmin_servers_of({{"servers", "none"}}).empty());
}

}  // namespace
}  // namespace zephrakon::service
