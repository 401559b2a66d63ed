/*
 * Follows integration.json through its making: integration_facts keeps the usable servers and
 * paths, integration_json turns the facts into text, and write_integration_file puts a text into
 * the data folder. Unusable input is dropped in the first step, and the last one leaves a file
 * with equal content alone, which the test sees by its inode number.
 */
#include "core/runtimes/integration_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

ino_t inode_of(const std::filesystem::path& path)
{
    struct stat info { };
    // 0 means that stat failed, so two missing files would compare equal. The write test therefore
    // asserts a successful write before it asks for an inode.
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST(IntegrationFacts, ServersListKeepsOnlyUsableElements)
{
    test::TempFolder data;
    auto servers = nlohmann::json::parse(R"({"servers":[
        {"series":"11.4","version":"11.4.2","port":3306},
        {"series":"10.11","port":3307},
        {"series":"10.6","version":7,"port":3308},
        {"series":"a","port":0},
        {"series":"b","port":-1},
        {"series":"c","port":3309.0},
        {"series":"d"},
        {"port":3310},
        {"series":5,"port":3311},
        "text"
    ]})");
    auto facts = integration_facts(data.path(), servers, std::nullopt, {});
    // Three of the ten elements stay. The series must be text and the port a positive integer, so
    // 3309.0 is dropped for its type. A version that is missing, or a number as in the third
    // element, becomes empty without costing the server its place.
    ASSERT_EQ(facts.databases.size(), 3u);
    EXPECT_EQ(facts.databases[0].series, "11.4");
    EXPECT_EQ(facts.databases[0].version, "11.4.2");
    EXPECT_EQ(facts.databases[0].port, 3306);
    EXPECT_EQ(facts.databases[1].version, "");
    EXPECT_EQ(facts.databases[2].series, "10.6");
    EXPECT_EQ(facts.databases[2].version, "");
    for (const char* other : {"[]", "{}", R"({"servers":{}})", "null"})
        EXPECT_TRUE(integration_facts(data.path(), nlohmann::json::parse(other), std::nullopt, {}).databases.empty())
            << other;
}

TEST(IntegrationFacts, CliOnlyWhenZephIsARegularFile)
{
    test::TempFolder data;
    test::TempFolder program;
    auto zeph = program / "zeph";
    EXPECT_EQ(integration_facts(data.path(), {}, std::nullopt, {}).cli, "");
    EXPECT_EQ(integration_facts(data.path(), {}, zeph, {}).cli, "");
    // A folder named zeph exists as well, so a check for mere existence would wrongly give a path
    // here.
    std::filesystem::create_directory(zeph);
    EXPECT_EQ(integration_facts(data.path(), {}, zeph, {}).cli, "");
    std::filesystem::remove(zeph);
    program.write("zeph-real", "#!/bin/sh\n");
    std::filesystem::create_symlink(program / "zeph-real", zeph);
    // A link to a regular file counts, and the path given is that of the link, not of zeph-real.
    EXPECT_EQ(integration_facts(data.path(), {}, zeph, {}).cli, zeph);
    EXPECT_EQ(integration_facts(data.path(), {}, zeph, {}).shims, data / "shims");
}

TEST(IntegrationJson, TextIsSortedIndentedAndEndsWithALineFeed)
{
    IntegrationFacts facts;
    facts.cli = "/opt/z/zeph";
    facts.shims = "/d/shims";
    facts.runtimes = {{"php", "8.3.1"}};
    facts.databases = {{"11.4", "", 3306}};
    // The schema and the version of the program aren't among the facts: integration_json adds them
    // itself.
    EXPECT_EQ(integration_json(facts), R"({
  "cli": "/opt/z/zeph",
  "databases": [
    {
      "port": 3306,
      "series": "11.4",
      "version": ""
    }
  ],
  "runtimes": [
    {
      "name": "php",
      "version": "8.3.1"
    }
  ],
  "schema": 1,
  "shims": "/d/shims",
  "zephrakon_version": "0.1.0"
}
)");
    // A Linux path needn't be valid UTF-8, but JSON text must be, so the stray byte becomes
    // U+FFFD.
    facts.shims = "/d/caf\xff/shims";
    EXPECT_NE(integration_json(facts).find("\"/d/caf\xEF\xBF\xBD/shims\""), std::string::npos);
}

TEST(WriteIntegrationFile, WritesOnlyWhenTheContentDiffers)
{
    test::TempFolder data;
    auto file = data / "integration.json";
    std::string error;
    ASSERT_TRUE(test::kept(write_integration_file(data.path(), "{}\n"), error)) << error;
    auto first = inode_of(file);
    // Same text: the file is left alone (an atomic rewrite would give a new inode).
    ASSERT_TRUE(test::kept(write_integration_file(data.path(), "{}\n"), error));
    EXPECT_EQ(inode_of(file), first);
    // Changed by hand, or longer than the new text: replaced.
    for (const char* on_disk : {"{\"x\":1}\n", "{}\n\n"}) {
        SCOPED_TRACE(on_disk);
        // The second text begins with the new one, so comparing only as many bytes as the new text
        // has would take them for equal.
        data.write("integration.json", on_disk);
        ASSERT_TRUE(test::kept(write_integration_file(data.path(), "{}\n"), error));
        EXPECT_EQ(test::read_text(file), "{}\n");
    }
}

TEST(WriteIntegrationFile, FailureGivesTheWritersMessage)
{
    test::TempFolder data;
    data.write("blocker", "a file where a folder should be");
    std::string error;
    // The data folder given here is a regular file, so nothing can be created below it, whatever
    // rights the test runs with.
    EXPECT_FALSE(test::kept(write_integration_file(data / "blocker", "{}\n"), error));
    EXPECT_NE(error.find("blocker"), std::string::npos) << error;
}

}  // namespace
}  // namespace zephrakon::core
