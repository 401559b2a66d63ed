// The runtimes the first-run page offers: which list entries each table row takes, the ticks and
// the install request.
#include "window/firstrun/runtime_choices.h"

#include <gtest/gtest.h>

namespace zephrakon::window {
namespace {

using nlohmann::json;

// Builds one entry of the runtime list as the reply carries it. The size is json rather than a
// number so that a test can pass a value of the wrong type, such as 2.5.
json entry(const char* name, const char* version, const char* variant = "", json size = 0)
{
    return {{"name", name}, {"version", version}, {"variant", variant}, {"size", size}};
}

// Wraps the entries in a whole reply. The "list" member matters: a reply that lacks it counts as
// having no list yet, while one that has it with no entries is a failure at once.
json listing(json available)
{
    return {{"list", {{"sequence", 4}}}, {"available", std::move(available)}};
}

TEST(RuntimeChoicesTest, EachRowTakesTheNewestOfItsSeries)
{
    // Versions compare number by number: 8.5.10 beats 8.5.9, although it sorts before it as text.
    // 8.50.0 isn't of the series 8.5 even though its text starts the same way, and 8.5.99 is
    // passed over because its variant is "ts".
    json result = listing({entry("php", "8.5.0"), entry("php", "8.5.9", "nts", 30000000), entry("php", "8.5.10"),
                           entry("php", "8.50.0"), entry("php", "8.4.9"), entry("php", "8.5.99", "ts"),
                           entry("node", "24.11.0"), entry("node", "22.1.0"), entry("composer", "2.8.4"),
                           entry("nginx", "1.27.3", "", 1500000), entry("nginx", "1.26.0")});
    std::vector<RuntimeChoice> choices = runtime_choices(result);
    // The eleven entries name four runtimes, and a table row whose runtime the list lacks
    // altogether gives no choice.
    ASSERT_EQ(choices.size(), 4u);
    EXPECT_EQ(choices[0], (RuntimeChoice{"php", "8.5.10", "PHP 8.5", UiTextId::newest, 0, true, false}));
    EXPECT_EQ(choices[1].label, "Node.js 24");
    EXPECT_EQ(choices[1].version, "24.11.0");
    EXPECT_EQ(choices[2].label, "Composer 2");
    EXPECT_EQ(choices[3],
              (RuntimeChoice{"nginx", "1.27.3", "nginx 1.27", UiTextId::always_included_serves_every_project, 1500000,
                             true, true}));
}

// A platform whose runtime list holds other series than the table's (Debian's builds) still gets
// every row, in the table's order with its note and tick; the table's series wins where it is.
TEST(RuntimeChoicesTest, ARowWhoseSeriesTheListLacksTakesTheListsNewest)
{
    // PHP 8.3.1 is the highest number here but is a "ts" build, so the fallback takes 8.2.37.
    json result = listing({entry("php", "8.2.37"), entry("php", "8.1.2"), entry("php", "8.3.1", "ts"),
                           entry("mariadb", "10.11.19"), entry("node", "18.19.0"), entry("node", "24.1.0"),
                           entry("composer", "2.5.5"), entry("python", "3.11.2"), entry("phpmyadmin", "5.2.1"),
                           entry("nginx", "1.22.1")});
    struct Row {
        const char* name;
        const char* version;
        const char* label;
        bool tick;
    };
    const Row rows[] = {
        {"php", "8.2.37", "PHP 8.2", true},         {"mariadb", "10.11.19", "MariaDB 10.11", true},
        {"node", "24.1.0", "Node.js 24", true},     {"composer", "2.5.5", "Composer 2", true},
        {"python", "3.11.2", "Python 3.11", false}, {"phpmyadmin", "5.2.1", "phpMyAdmin 5.2", false},
        {"nginx", "1.22.1", "nginx 1.22", true},
    };
    const std::vector<RuntimeChoice> choices = runtime_choices(result);
    // This has to stop the test on a mismatch, because the loop uses an index into choices to read
    // rows.
    ASSERT_EQ(choices.size(), std::size(rows));
    for (std::size_t index = 0; index < choices.size(); ++index) {
        SCOPED_TRACE(rows[index].name);
        EXPECT_EQ(choices[index].name, rows[index].name);
        EXPECT_EQ(choices[index].version, rows[index].version);
        EXPECT_EQ(choices[index].label, rows[index].label);
        EXPECT_EQ(choices[index].default_tick, rows[index].tick);
    }
    EXPECT_EQ(choices[0].note, UiTextId::newest);
    EXPECT_EQ(choices[1].note, UiTextId::long_term_support_database_user);
    // nginx is the last choice but comes first in the request; the others keep their order. Python
    // and phpMyAdmin drop out because they aren't ticked by default.
    EXPECT_EQ(runtime_install_list(choices, default_runtime_ticks(choices)),
              (std::vector<RuntimeRequest>{{"nginx", "1.22.1"},
                                           {"php", "8.2.37"},
                                           {"mariadb", "10.11.19"},
                                           {"node", "24.1.0"},
                                           {"composer", "2.5.5"}}));
}

TEST(RuntimeChoicesTest, EqualVersionsKeepTheFirstAndOddMembersAreSkipped)
{
    // The sizes 10 and 20 tell which of the two equal versions was kept. A variant or version that
    // isn't text drops the entry, so 8.5.7 doesn't win; a size that isn't a whole number only
    // becomes 0 and the entry stays.
    json result = listing({entry("php", "8.5.2", "", 10),
                           entry("php", "8.5.2", "nts", 20),
                           {{"name", "php"}, {"version", "8.5.7"}, {"variant", 3}},
                           {{"name", "mariadb"}, {"version", 11}},
                           entry("mariadb", "11.4.4", "", 2.5)});
    std::vector<RuntimeChoice> choices = runtime_choices(result);
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].size, 10u);
    EXPECT_EQ(choices[1].name, "mariadb");
    EXPECT_EQ(choices[1].size, 0u);
}

TEST(RuntimeChoicesTest, ReadsTheReplyIntoAState)
{
    using State = FirstRunRuntimes::State;
    struct Row {
        const char* name;
        // No value stands for a failed call and reaches the reader as a null pointer.
        std::optional<json> result;
        const char* error;
        // The same reply without a list is waited for before the refresh and is a failure after
        // it, so the page can't wait for ever.
        bool refresh;
        State state;
        const char* expected_error;
    };
    const Row rows[] = {
        {"failed call with a message", std::nullopt, "offline", false, State::failed, "offline"},
        {"failed call without one", std::nullopt, "", false, State::failed, "no answer"},
        {"reply that isn't an object", json::array(), "", false, State::failed, "no answer"},
        {"choices", listing({entry("nginx", "1.27.3")}), "", false, State::ready, ""},
        {"empty list", listing(json::array()), "", false, State::failed, ""},
        {"no list yet", json{{"available", json::array()}}, "", false, State::waiting_for_refresh, ""},
        {"no list after the refresh", json{{"available", json::array()}}, "", true, State::failed, "no list"},
        {"the service's reason", json{{"list_error", "the server said 503"}}, "", true, State::failed,
         "the server said 503"},
        {"a reason that isn't text", json{{"list_error", 5}}, "", true, State::failed, "no list"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FirstRunRuntimes read = read_first_run_runtimes(row.result ? &*row.result : nullptr, row.error, row.refresh);
        EXPECT_EQ(read.state, row.state);
        EXPECT_EQ(read.error, row.expected_error);
    }
}

// Ticks go by position in the choices, here php, python, nginx.
TEST(RuntimeChoicesTest, TicksMakeTheInstallRequest)
{
    json result =
        listing({entry("php", "8.5.2", "", 100), entry("python", "3.13.1", "", 10), entry("nginx", "1.27.3", "", 1)});
    std::vector<RuntimeChoice> choices = runtime_choices(result);
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_EQ(default_runtime_ticks(choices), (std::vector<bool>{true, false, true}));
    // With no ticks given the defaults count: 100 for php and 1 for nginx, without the 10 for
    // python.
    EXPECT_EQ(first_run_download_bytes(choices, {}), 101u);
    // nginx is requested even when its own tick is false.
    EXPECT_EQ(runtime_install_list(choices, {false, false, false}), (std::vector<RuntimeRequest>{{"nginx", "1.27.3"}}));
    // Two ticks for three choices are enough, since the one left out belongs to nginx.
    EXPECT_EQ(runtime_install_list(choices, {true, true}),
              (std::vector<RuntimeRequest>{{"nginx", "1.27.3"}, {"php", "8.5.2"}, {"python", "3.13.1"}}));
    // Python's 10 and the 1 for nginx, which is counted whatever its tick.
    EXPECT_EQ(first_run_download_bytes(choices, {false, true, false}), 11u);
}

}  // namespace
}  // namespace zephrakon::window
