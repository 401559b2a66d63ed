/*
 * Sends hand-written web states through the reader and on to the printer, and compares the closing
 * lines word for word.
 */
#include "cli/trust_commands.h"

#include <sstream>

#include <gtest/gtest.h>

namespace zephrakon::cli {
namespace {

// The web state comes from the service, so an https_off of another type must still give the
// closing lines (a switched-off HTTPS only when it is the boolean true), never an exception.
TEST(PrintTrusted, HttpsOffCountsOnlyWhenTrue)
{
    constexpr const char* BrowsersAccept =
        "Done. Browsers accept https://<project>.localhost now (restart a browser that was open).\n";
    constexpr const char* FirefoxHint =
        "Firefox: if it still warns, open about:config and set security.enterprise_roots.enabled to true.\n";
    // Every row ends with the Firefox hint; only the text before it differs. In the "another port"
    // row the https_off value has the wrong type, yet port 8443 still reaches the address, so one
    // bad field doesn't discard its neighbour. The last row is valid JSON but an array without
    // keys, and gives the same lines as an empty object.
    const struct {
        const char* name;
        const char* nginx;
        std::string lines;
    } rows[] = {
        {"true", R"({"https_off": true})",
         std::string("Done. HTTPS for projects is off in Settings > Ports & HTTPS; turn it on there for https "
                     "addresses.\n") +
             FirefoxHint},
        {"false", R"({"https_off": false})", std::string(BrowsersAccept) + FirefoxHint},
        {"absent", R"({})", std::string(BrowsersAccept) + FirefoxHint},
        {"a string", R"({"https_off": "true"})", std::string(BrowsersAccept) + FirefoxHint},
        {"a number", R"({"https_off": 1})", std::string(BrowsersAccept) + FirefoxHint},
        {"another port", R"({"https_off": "no", "https_port": 8443})",
         std::string("Done. Browsers accept https://<project>.localhost:8443 now (restart a browser that was "
                     "open).\n") +
             FirefoxHint},
        {"no object", R"([true])", std::string(BrowsersAccept) + FirefoxHint},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // New streams for each row, or its text would be added to that of the row before.
        std::ostringstream out;
        std::ostringstream err;
        Console console{out, err};
        print_trusted(client::read_nginx_state(nlohmann::json::parse(row.nginx)), console);
        EXPECT_EQ(out.str(), row.lines);
        EXPECT_EQ(err.str(), "");
    }
}

}  // namespace
}  // namespace zephrakon::cli
