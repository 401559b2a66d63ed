/*
 * Checks how changes to the shared sites are read from JSON and refused. The reader gives a set of
 * optional members, and for php, database and dir the optional is doubled: the outer one says
 * whether the setting was named, the inner one whether it has a value. The last test goes through
 * shared_set_request with a broken config.json to show that faults in the changes are found before
 * the settings are read.
 */
#include "service/host/requests/shared_change_params.h"

#include <gtest/gtest.h>

#include "core/encodings/text_paths.h"
#include "service/host/requests/shared_site_requests.h"
#include "service/host/service.h"
#include "service/host/wiring/registry_wiring.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(SharedChangeParams, ReadsEachSettingAndSkipsTheFoldersFlag)
{
    test::TempFolder home;
    // The folder is made first because fs::canonical, used for the expected value below, throws
    // when the path doesn't exist.
    fs::create_directories(home / "sites");
    base::Refusal refusal;
    const auto changes = test::kept(read_shared_changes({{"on", true},
                                                         {"php", "newest"},
                                                         {"web", "nginx"},
                                                         {"database", "mariadb-11.4"},
                                                         {"dir", path_to_utf8(home / "sites" / ".")},
                                                         {"folders", false}}),
                                    refusal);
    ASSERT_TRUE(changes) << refusal.message;
    EXPECT_EQ(changes->on, true);
    // The outer optional is set and the inner one empty: php was named, and "newest" means no
    // fixed version. Testing just one level would confuse this with php not being mentioned.
    ASSERT_TRUE(changes->php);
    EXPECT_FALSE(*changes->php);
    EXPECT_EQ(changes->web, WebServer::nginx);
    ASSERT_TRUE(changes->database && *changes->database);
    EXPECT_EQ(database_choice_text(**changes->database), "mariadb-11.4");
    // The path was sent with a trailing "." and is expected back in canonical form, so two
    // spellings of one folder end up equal.
    EXPECT_EQ(changes->dir, std::optional<fs::path>(fs::canonical(home / "sites")));

    const auto defaults =
        test::kept(read_shared_changes({{"php", "8.2"}, {"database", nullptr}, {"dir", nullptr}}), refusal);
    ASSERT_TRUE(defaults) << refusal.message;
    EXPECT_EQ(defaults->php, std::optional<std::optional<std::string>>("8.2"));
    // Null leaves the inner optional empty but the outer one set, so it counts as a change back to
    // the default. The settings that weren't named, on and web, stay unset.
    EXPECT_EQ(defaults->database, std::optional<std::optional<DatabaseChoice>>(std::optional<DatabaseChoice>()));
    EXPECT_EQ(defaults->dir, std::optional<std::optional<fs::path>>(std::optional<fs::path>()));
    EXPECT_FALSE(defaults->on || defaults->web);

    // The folders flag is accepted without the "unknown setting" refusal, yet it yields no change.
    const auto nothing = test::kept(read_shared_changes({{"folders", true}}), refusal);
    ASSERT_TRUE(nothing);
    EXPECT_FALSE(nothing->on || nothing->dir || nothing->php || nothing->web || nothing->database);
}

TEST(SharedChangeParams, TheFirstFaultInNameOrderIsRefused)
{
    const struct {
        const char* name;
        json params;
        std::string expected;
    } rows[] = {
        {"not an object", json::array(), "the changes must be an object"},
        {"on as text", {{"on", "yes"}}, "on must be true or false"},
        {"dir as a number", {{"dir", 5}}, "dir must be a folder"},
        {"dir not a full path", {{"dir", "www"}}, "the folder must be a full path"},
        {"php false", {{"php", false}}, "php can't be false: shared sites always have PHP"},
        {"php true",
         {{"php", true}},
         "php can be false (no PHP), \"newest\" or a version such as \"8.2\", but not true"},
        {"web unknown", {{"web", "iis"}}, "web must be \"nginx\" or \"apache\""},
        {"unknown before on",
         {{"colour", "red"}, {"on", true}},
         "unknown setting colour (on, dir, php, web, database)"},
        {"unknown after on", {{"on", true}, {"zone", 1}}, "unknown setting zone (on, dir, php, web, database)"},
        {"database before php", {{"php", false}, {"database", 5}}, "database must be text such as \"mariadb-11.4\""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new refusal for each row, so a message from the row before can't satisfy the checks.
        base::Refusal refusal;
        EXPECT_FALSE(test::kept(read_shared_changes(row.params), refusal));
        EXPECT_EQ(refusal.code, "bad_params");
        EXPECT_EQ(refusal.message, row.expected);
    }
}

TEST(SharedSetRequest, TheChangesAreRefusedBeforeTheSettingsAreRead)
{
    test::TempFolder data;
    data.write("config.json", "{");
    Service service;
    make_registry(service, data.path());
    json result;
    // This value is faulty and the file is broken too; the message about "on" shows which is
    // looked at first. The next call corrects the value and so gets as far as the file.
    auto refusal = shared_set_request(service, {{"on", "yes"}}, result);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, "on must be true or false");
    refusal = shared_set_request(service, {{"on", true}}, result);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->code, "config_unreadable");
    // Neither refused call may rewrite the settings, even though their content can't be parsed.
    EXPECT_EQ(test::read_text(data / "config.json"), "{");
}

}  // namespace
}  // namespace zephrakon::service
