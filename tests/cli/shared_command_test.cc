/*
 * Checks how the words after "zeph shared" become requests and how the replies are printed.
 * answering() builds a service that gives one fixed reply whatever it is asked, so each test picks
 * the reply, runs the words through test::run_words and compares the texts or the recorded
 * requests. A reply that is a JSON string acts as a refusal. Since the reply doesn't depend on the
 * request, the display tests prove nothing about what was sent.
 */
#include "cli/shared_command.h"

#include <gtest/gtest.h>

#include "core/encodings/text_paths.h"
#include "tests/cli/command_run.h"
#include "tests/cli/recording_service.h"

namespace zephrakon::cli {
namespace {

using nlohmann::json;

// Answers every request with `answer`.
test::RecordingService answering(const char* tag, json answer)
{
    // `answer` is captured by value because the service outlives this call. The service is built
    // directly in the caller's variable, so it need not be movable.
    return test::RecordingService(tag, [answer](const std::string&, const json&) { return answer; });
}

TEST(SharedCommand, EachFormSendsItsOneChange)
{
    const auto service = answering("shared", json{{"on", false}});
    // The command sends folders as absolute, tidied paths: "sites/../www" becomes this folder plus
    // "/www". The expected request is joined without JSON escaping, so it relies on a working
    // folder whose path has no quotes or backslashes.
    const std::string here = core::path_to_utf8(std::filesystem::current_path());
    // "newest", "default" and "none" are sent as null, which clears the setting. A database
    // version gets the "mariadb-" prefix. "iis" goes through unchanged: the command leaves judging
    // the web server to the service.
    const std::vector<std::pair<std::vector<std::string>, std::string>> rows = {
        {{"shared"}, R"(shared.get {})"},
        {{"shared", "on"}, R"(shared.set {"on":true})"},
        {{"shared", "off"}, R"(shared.set {"on":false})"},
        {{"shared", "php", "newest"}, R"(shared.set {"php":null})"},
        {{"shared", "php", "8.3"}, R"(shared.set {"php":"8.3"})"},
        {{"shared", "web", "iis"}, R"(shared.set {"web":"iis"})"},
        {{"shared", "dir", "default"}, R"(shared.set {"dir":null})"},
        {{"shared", "dir", "sites/../www"}, "shared.set {\"dir\":\"" + here + "/www\"}"},
        {{"shared", "db", "none"}, R"(shared.set {"database":null})"},
        {{"shared", "db", "11.4"}, R"(shared.set {"database":"mariadb-11.4"})"},
    };
    for (const auto& [words, request] : rows) {
        SCOPED_TRACE(request);
        const auto outcome = test::run_words(words);
        EXPECT_EQ(outcome.code, 0) << outcome.err;
        // All rows share one service, so the list keeps growing and only its last entry belongs to
        // the current row.
        EXPECT_EQ(service.requests().back(), request);
    }
    const std::string long_usage = "Usage: zeph shared [on|off] | zeph shared php <version|newest> | zeph shared web "
                                   "<apache|nginx> | zeph shared dir <folder|default> | zeph shared db <version|none> "
                                   "| zeph shared login [--show]\n";
    // Too few words, an unknown setting and too many words give the long usage; a wrong flag after
    // login gives only the login usage.
    const std::vector<std::pair<std::vector<std::string>, std::string>> usage = {
        {{"shared", "php"}, long_usage},
        {{"shared", "colour", "red"}, long_usage},
        {{"shared", "login", "--show", "x"}, long_usage},
        {{"shared", "login", "--reveal"}, "Usage: zeph shared login [--show]\n"},
    };
    // Counted before the loop so that the check after it shows that wrong words send no request at
    // all.
    const std::size_t sent = service.requests().size();
    for (const auto& [words, text] : usage) {
        const auto outcome = test::run_words(words);
        EXPECT_EQ(outcome.code, 2);
        EXPECT_EQ(outcome.err, text);
    }
    EXPECT_EQ(service.requests().size(), sent);
}

TEST(SharedCommand, ShowsTheSettingsStatusAndFolders)
{
    // There is no "php" key, which is shown as the newest installed. Each folder takes another
    // path: "api" has a clash, so a note replaces its host address; "My Site" has no host, so only
    // the path address appears, with its space kept; "shop" shows both addresses; "tool" is a
    // Node.js app and gets advice instead of an address, although its host flag is true.
    const auto service = answering("shared", json::parse(R"({
        "on": true, "dir": "/home/u/Zephrakon/www", "web": "apache", "database": "mariadb-11.4",
        "status": {"address": "http://localhost:8080", "missing": ["php 8.3", "apache"], "problem": "broken"},
        "folders": [{"name": "api", "kind": "static", "host": true, "clash": "api"},
                    {"name": "My Site", "kind": "php", "host": false},
                    {"name": "shop", "kind": "php", "host": true},
                    {"name": "tool", "kind": "node", "host": true}]})"));
    const auto outcome = test::run_words({"shared"});
    EXPECT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(outcome.out,
              "Shared sites: on\n"
              "  www folder: /home/u/Zephrakon/www\n"
              "  PHP:        newest installed\n"
              "  web server: apache\n"
              "  database:   mariadb-11.4  (zeph shared login)\n"
              "  address:    http://localhost:8080/\n"
              "  needs:      php 8.3, apache (zeph install ...)\n"
              "  problem:    broken\n"
              "\n"
              "  api  http://localhost:8080/api/  (api.localhost is the project api)\n"
              "  My Site  http://localhost:8080/My Site/\n"
              "  shop  http://localhost:8080/shop/  http://shop.localhost:8080\n"
              "  tool  (Node.js app: it needs its own server; add it as a project: zeph add)\n");
}

// The inner blocks end each service before the next one is made with the same tag.
TEST(SharedCommand, EmptyFoldersAndRefusals)
{
    {
        // A null folder is shown as (none) and an absent database as none. The hint about an empty
        // folder appears because sharing is on.
        const auto service = answering(
            "shared",
            json{{"on", true}, {"dir", nullptr}, {"web", "nginx"}, {"php", "8.3"}, {"folders", json::array()}});
        EXPECT_EQ(test::run_words({"shared"}).out,
                  "Shared sites: on\n  www folder: (none)\n  PHP:        8.3\n  web server: nginx\n  database:   none\n"
                  "\nThe www folder is empty. Put a folder with an index.php or index.html in it.\n");
    }
    {
        // With sharing off, the same empty list must not bring up the hint.
        const auto service = answering("shared", json{{"on", false}, {"folders", json::array()}});
        EXPECT_EQ(test::run_words({"shared"}).out.find("empty"), std::string::npos);
    }
    // The reply is a string, so the command prints it to standard error as it is and returns 1.
    const auto service = answering("shared", json("web must be \"nginx\" or \"apache\""));
    const auto refused = test::run_words({"shared", "web", "iis"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, "web must be \"nginx\" or \"apache\"\n");
}

// The service sends the password in both cases; hiding it is up to the command's printing, so the
// default output is compared in full.
TEST(SharedCommand, LoginHidesThePasswordUnlessAsked)
{
    const auto service = answering("shared",
                                   json{{"host", "127.0.0.1"},
                                        {"port", 3307},
                                        {"user", "shared"},
                                        {"password", "s3cret"},
                                        {"database", "shared"},
                                        {"prefix", "shared_"}});
    const auto hidden = test::run_words({"shared", "login"});
    EXPECT_EQ(hidden.out,
              "Shared sites' database login (MariaDB):\n  host:     127.0.0.1\n  port:     3307\n"
              "  user:     shared\n  password: (hidden; add --show)\n"
              "  database: shared, or any name starting with shared_ (it can create them)\n");
    // Only the password line is looked for here, since the rest was compared above; the newline in
    // the pattern makes sure nothing follows the password.
    EXPECT_NE(test::run_words({"shared", "login", "--show"}).out.find("  password: s3cret\n"), std::string::npos);
}

}  // namespace
}  // namespace zephrakon::cli
