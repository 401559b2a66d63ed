#include <filesystem>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "cli/db_command.h"
#include "cli/env_command.h"
#include "core/encodings/text_paths.h"
#include "tests/cli/command_run.h"
#include "tests/cli/recording_service.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::cli {
namespace {

using nlohmann::json;

TEST(DbCommand, OneLinePerServerWithItsUsersAndError)
{
    const test::RecordingService service("db", [](const std::string&, const json&) {
        return json::parse(R"({"servers": [
            {"series": "10.11", "version": "10.11.19", "port": 3306, "state": "running", "projects": ["blog", "shop"],
             "shared": true, "keep_running": true},
            {"series": "11.4", "version": "11.4.5", "port": 3307, "state": "failed", "projects": [], "shared": false,
             "error": "mariadbd didn't start: broken"},
            {"series": "11.8", "version": "11.8.1", "port": 3308, "state": "sleeping", "projects": [], "shared": true}]})");
    });
    const auto outcome = test::run_words({"db"});
    EXPECT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(outcome.out,
              "MariaDB 10.11.19  127.0.0.1:3306  running (keep running)  blog, shop, shared sites\n"
              "MariaDB 11.4.5  127.0.0.1:3307  failed  \n"
              "  mariadbd didn't start: broken\n"
              "MariaDB 11.8.1  127.0.0.1:3308  sleeping  shared sites\n");
    EXPECT_EQ(service.requests(), (std::vector<std::string>{"databases.list {}"}));
}

TEST(DbCommand, NothingInUseAndRefusals)
{
    {
        const test::RecordingService service("db-none", [](const std::string&, const json&) {
            return json{{"servers", json::array()}};
        });
        const auto outcome = test::run_words({"db"});
        EXPECT_EQ(outcome.code, 0);
        EXPECT_EQ(outcome.out,
                  "No database is in use. A project asks for one in its zephrakon.json: zeph use mariadb 11.4\n");
    }
    const test::RecordingService refusing("db-refused",
                                          [](const std::string&, const json&) { return json("no data"); });
    const auto outcome = test::run_words({"db"});
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "no data\n");
    EXPECT_NE(test::run_words({"db", "x"}).err.find("Unknown command: db"), std::string::npos);
}

TEST(EnvCommand, ShownValuesHideThePassword)
{
    const struct {
        const char* name;
        const char* key;
        const char* value;
        const char* shown;
    } rows[] = {
        {"password", "DB_PASSWORD", "secret", "********   (zeph env --show)"},
        {"url with a password", "DATABASE_URL", "mysql://shop:s3c@127.0.0.1:3306/shop",
         "mysql://shop:********@127.0.0.1:3306/shop   (zeph env --show)"},
        {"url without a password part", "DATABASE_URL", "mysql://shop@127.0.0.1/shop", "********   (zeph env --show)"},
        {"other keys", "DB_PORT", "3306", "3306"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(shown_env_value(row.key, row.value), row.shown);
    }
}

class EnvCommandTest : public ::testing::Test {
protected:
    json login() const
    {
        return json{{"host", "127.0.0.1"},
                    {"port", 3306},
                    {"database", "shop"},
                    {"user", "shop"},
                    {"password", "pw"},
                    {"env", json::array({json::array({"DB_HOST", "127.0.0.1"}), json::array({"DB_PASSWORD", "pw"})})},
                    {"env_style", "laravel"},
                    {"env_file", core::path_to_utf8(project / ".env")}};
    }

    test::TempFolder folder;
    std::filesystem::path project = folder / "shop";
    std::filesystem::path inner = folder / "shop" / "inner";
};

TEST_F(EnvCommandTest, NamedOrFoundFromTheFolderAndShown)
{
    std::filesystem::create_directories(inner / "deep");
    const test::RecordingService service("env", [&](const std::string& method, const json&) {
        if (method == "projects.list")
            return json{{"projects",
                         json::array({json{{"name", "shop"}, {"path", core::path_to_utf8(project)}},
                                      json{{"name", "inner"}, {"path", core::path_to_utf8(inner)}}})}};
        return login();
    });
    auto outcome = test::run_words({"env", "shop"});
    EXPECT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "DB_HOST=127.0.0.1\nDB_PASSWORD=********   (zeph env --show)\n");
    EXPECT_EQ(service.requests().back(), R"(databases.login {"name":"shop"})");

    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(inner / "deep");
    outcome = test::run_words({"env", "--show"});
    std::filesystem::current_path(folder.path());
    const auto outside = test::run_words({"env"});
    std::filesystem::current_path(here);
    EXPECT_EQ(outcome.out, "DB_HOST=127.0.0.1\nDB_PASSWORD=pw\n");
    EXPECT_EQ(service.requests()[service.requests().size() - 2], R"(databases.login {"name":"inner"})");
    EXPECT_EQ(outside.code, 2);
    EXPECT_EQ(outside.err, "This folder isn't in a project. Name one: zeph env <project>\n");

    for (const auto& words : {std::vector<std::string>{"env", "a", "b"}, std::vector<std::string>{"env", "-x"}}) {
        const auto usage = test::run_words(words);
        EXPECT_EQ(usage.code, 2);
        EXPECT_EQ(usage.err, "Usage: zeph env [project] [--show] [--write]\n");
    }
}

TEST_F(EnvCommandTest, WriteMergesIntoTheFileKeepingItsLinesAndEndings)
{
    std::filesystem::create_directories(project);
    const test::RecordingService service("env-write", [&](const std::string&, const json&) { return login(); });
    folder.write("shop/.env", "APP_NAME=Shop\r\nDB_HOST=localhost\r\n# note\r\n");
    auto outcome = test::run_words({"env", "--write", "shop", "--show"});
    EXPECT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "Database settings written to " + core::path_to_utf8(project / ".env") + "\n");
    EXPECT_EQ(test::read_text(project / ".env"), "APP_NAME=Shop\r\nDB_HOST=127.0.0.1\r\n# note\r\nDB_PASSWORD=pw\r\n");
    struct stat info { };
    ASSERT_EQ(::stat((project / ".env").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    std::filesystem::remove(project / ".env");
    outcome = test::run_words({"env", "shop", "--write"});
    EXPECT_EQ(test::read_text(project / ".env"), "DB_HOST=127.0.0.1\nDB_PASSWORD=pw\n");

    folder.write("shop/.env", std::string(1048577, '#'));
    outcome = test::run_words({"env", "shop", "--write"});
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.err, "Can't read " + core::path_to_utf8(project / ".env") + "\n");
    EXPECT_EQ(std::filesystem::file_size(project / ".env"), 1048577u);
}

TEST_F(EnvCommandTest, ALoginWithoutEnvHasNoFolder)
{
    const test::RecordingService service("env-nofolder", [&](const std::string&, const json&) {
        json answer = login();
        answer.erase("env");
        return answer;
    });
    const auto outcome = test::run_words({"env", "shop"});
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.err, "The project's folder can't be found.\n");
}

}  // namespace
}  // namespace zephrakon::cli
