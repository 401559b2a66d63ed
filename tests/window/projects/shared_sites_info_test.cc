/*
 * Checks how the shared sites' reply becomes a record: known fields are copied, including those
 * nested under status, and unusable ones fall back to defaults.
 */
#include "window/projects/shared_sites_info.h"

#include <gtest/gtest.h>

namespace zephrakon::window {
namespace {

TEST(ReplyRecords, SharedSites)
{
    EXPECT_EQ(SharedSitesInfo{}.web, "apache");
    auto shared = read_shared_reply({{"on", true},
                                     {"dir", "/w"},
                                     {"php", "8.2"},
                                     {"web", "nginx"},
                                     {"status",
                                      {{"address", "http://localhost:8080/"},
                                       {"run", "sleeping"},
                                       {"state", "ready"},
                                       {"missing", {"php 8.2"}},
                                       {"problem", "x"}}}});
    // The whole record is compared in field order. The sixth value stays empty because nothing in
    // the reply fills it.
    EXPECT_EQ(
        shared,
        (SharedSitesInfo{
            true, true, "/w", "8.2", "nginx", "", "http://localhost:8080/", "sleeping", "ready", {"php 8.2"}, "x"}));
    // An unknown web server falls back to apache, and a status that is text instead of an object
    // is passed over; the record still counts as loaded.
    auto plain = read_shared_reply({{"web", "caddy"}, {"status", "ready"}});
    EXPECT_TRUE(plain.loaded);
    EXPECT_EQ(plain.web, "apache");
    EXPECT_EQ(plain.state, "");
}

}  // namespace
}  // namespace zephrakon::window
