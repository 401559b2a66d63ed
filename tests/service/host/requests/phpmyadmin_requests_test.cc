/*
 * Runs phpmyadmin_not_served over site entries in JSON and checks that it either fills in the
 * address or gives the code and message that explain why the site can't be opened.
 */
#include "service/host/requests/phpmyadmin_requests.h"

#include <gtest/gtest.h>

namespace zephrakon::service {
namespace {

using nlohmann::json;

TEST(PhpMyAdminRequests, WhyTheSiteCantBeOpened)
{
    // The rows fix an order of reasons. No site at all comes first, then a missing runtime, then
    // the entry's own problem text, then the general "try again" message. With nginx and php both
    // missing, the message names nginx, the first in the list. A missing list holding the number 3
    // and an address that is a number are passed over without an exception and end in the general
    // message.
    const struct {
        const char* name;
        json site;
        const char* code;  // empty: served
        const char* message;
    } rows[] = {
        {"served", {{"address", "https://phpmyadmin.localhost:8443"}}, "", ""},
        {"no site", nullptr, "not_installed", "phpMyAdmin isn't installed; download it in Settings → Runtimes"},
        {"php missing",
         {{"address", ""}, {"missing", {"php"}}},
         "not_served",
         "phpMyAdmin needs PHP, which isn't installed: download PHP in Settings → Runtimes"},
        {"nginx missing",
         {{"missing", {"nginx", "php"}}},
         "not_served",
         "phpMyAdmin needs nginx, which isn't installed: download nginx in Settings → Runtimes"},
        {"empty missing list falls through to the problem",
         {{"missing", json::array()}, {"problem", "phpMyAdmin has no PHP pool"}},
         "not_served",
         "phpMyAdmin can't be opened: phpMyAdmin has no PHP pool"},
        {"missing list of a number",
         {{"missing", {3}}},
         "not_served",
         "phpMyAdmin can't be opened: it isn't being served yet; try again in a few seconds"},
        {"address that isn't text",
         {{"address", 8443}},
         "not_served",
         "phpMyAdmin can't be opened: it isn't being served yet; try again in a few seconds"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh string for each row, so an address left by the served row can't make a later one
        // look right.
        std::string address;
        const auto refused = phpmyadmin_not_served(row.site, address);
        if (std::string(row.code).empty()) {
            EXPECT_FALSE(refused);
            EXPECT_EQ(address, "https://phpmyadmin.localhost:8443");
            continue;
        }
        // ASSERT stops the test here, because the two lines below dereference the refusal.
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->code, row.code);
        EXPECT_EQ(refused->message, row.message);
    }
}

}  // namespace
}  // namespace zephrakon::service
