/*
 * Tests the short-lived tokens behind the one-click login to phpMyAdmin. A login is written to a
 * JSON file named after a random-looking token, the token goes into an address, and a generated
 * PHP script is given the folders for tokens and sessions. Making a token also clears out old
 * files, so the tests check that fresh ones survive. Time enters in two ways: the expiry inside
 * the file comes from the time passed in, while the clean-up goes by the file's modification time.
 */
#include "core/phpmyadmin/signon_tokens.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A complete login that the tests change in one place at a time. The series 10.11 must show up as
// 10_11 in the session name.
PhpMyAdminLogin project_login()
{
    PhpMyAdminLogin login;
    login.server = 2;
    login.series = "10.11";
    login.user = "shop";
    login.password = "p\xffss";  // not UTF-8: replaced, not refused
    login.port = 3307;
    login.only_db = "shop";
    return login;
}

TEST(SignonTokens, ATokenFileHoldsTheLoginForSixtySecondsOwnerOnly)
{
    test::TempFolder temp;
    const fs::path tokens = temp / "tokens";
    // A fixed time makes the expiry predictable: 1800000000 plus 60 seconds is the 1800000060
    // expected in the file.
    const auto now = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
    std::string error;
    const auto token = test::kept(make_login_token(tokens, project_login(), now), error);
    ASSERT_TRUE(token) << error;
    EXPECT_EQ(token->size(), 64u);
    // The search finds nothing outside the set, so the token consists of lower-case hex digits and
    // can be used in a file name and an address without escaping.
    EXPECT_EQ(token->find_first_not_of("0123456789abcdef"), std::string::npos);
    const fs::path file = tokens / (*token + ".json");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // The whole file is compared, so the order of the members counts; they are sorted by name. The
    // three bytes in the password are U+FFFD, the replacement for the byte that isn't valid UTF-8.
    EXPECT_EQ(test::read_text(file),
              "{\"expires\":1800000060,\"host\":\"127.0.0.1\",\"only_db\":\"shop\","
              "\"password\":\"p\xef\xbf\xbdss\",\"port\":3307,\"server\":2,"
              "\"session\":\"ZephrakonSignon_10_11\",\"user\":\"shop\"}");

    PhpMyAdminLogin root = project_login();
    root.only_db.reset();
    const auto second = test::kept(make_login_token(tokens, root, now), error);
    ASSERT_TRUE(second) << error;
    EXPECT_NE(*second, *token);
    // Without a database the member is absent, not null, so a reader can simply ask whether it
    // exists.
    EXPECT_FALSE(nlohmann::json::parse(test::read_text(tokens / (*second + ".json"))).contains("only_db"));
}

TEST(SignonTokens, AnIncompleteLoginGetsNoToken)
{
    const struct {
        const char* name;
        // Lambdas that capture nothing convert to a plain function pointer. Each one spoils a
        // single field of an otherwise complete login, so a refusal can be traced to that field.
        void (*spoil)(PhpMyAdminLogin&);
    } rows[] = {
        {"no user", [](PhpMyAdminLogin& login) { login.user.clear(); }},
        {"no port", [](PhpMyAdminLogin& login) { login.port = 0; }},
        {"no server", [](PhpMyAdminLogin& login) { login.server = 0; }},
        {"no series", [](PhpMyAdminLogin& login) { login.series.clear(); }},
        {"series with a dot at the end", [](PhpMyAdminLogin& login) { login.series = "10."; }},
        {"series with a letter", [](PhpMyAdminLogin& login) { login.series = "10.x"; }},
    };
    test::TempFolder temp;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PhpMyAdminLogin login = project_login();
        row.spoil(login);
        std::string error;
        EXPECT_FALSE(test::kept(make_login_token(temp / "tokens", login, std::chrono::system_clock::now()), error));
        EXPECT_EQ(error, "the login for phpMyAdmin is incomplete");
    }
    // The login is checked before anything is created: after six refusals even the tokens folder
    // doesn't exist.
    EXPECT_FALSE(fs::exists(temp / "tokens"));
}

// The web front clears the folder every few seconds: an address must outlive that.
TEST(SignonTokens, TheCleanUpLeavesTokensYoungerThanTheirLifetime)
{
    test::TempFolder temp;
    const fs::path tokens = temp / "tokens";
    std::string error;
    const auto young = test::kept(make_login_token(tokens, project_login(), std::chrono::system_clock::now()), error);
    ASSERT_TRUE(young) << error;
    const fs::path old_token = temp.write("tokens/" + std::string(64, 'b') + ".json", "{}");
    // A token file with a claimed suffix must be cleared too, or claimed logins would pile up with
    // their passwords.
    const fs::path old_claimed = temp.write("tokens/" + std::string(64, 'c') + ".json.claimed-0011223344556677", "{}");
    const fs::path almost = temp.write("tokens/" + std::string(64, 'd') + ".json", "{}");
    // File times have their own clock type, so the ages are set relative to that clock and not to
    // system_clock.
    const auto now = fs::file_time_type::clock::now();
    // 61 seconds is just past the 60-second lifetime. The file that must survive is set to 50
    // seconds, which leaves ten for a slow test run.
    fs::last_write_time(old_token, now - 61s);
    fs::last_write_time(old_claimed, now - 600s);
    fs::last_write_time(almost, now - 50s);

    // Nothing else has cleaned the folder yet, so the removals checked below come from making this
    // second token.
    const auto next = test::kept(make_login_token(tokens, project_login(), std::chrono::system_clock::now()), error);
    ASSERT_TRUE(next) << error;
    EXPECT_TRUE(fs::exists(tokens / (*young + ".json")));
    EXPECT_TRUE(fs::exists(almost));
    EXPECT_FALSE(fs::exists(old_token));
    EXPECT_FALSE(fs::exists(old_claimed));
    // A folder that doesn't exist yet is a normal case and mustn't throw.
    remove_expired_tokens(temp / "no such folder");
}

TEST(SignonTokens, TheAddressNamesTheScriptOnceWithALanguage)
{
    const std::string token(64, 'e');
    const struct {
        const char* address;
        const char* language;
        std::string url;
    } rows[] = {
        {"https://phpmyadmin.localhost:8443", "",
         "https://phpmyadmin.localhost:8443/zephrakon-signon.php?token=" + token + "&lang=en"},
        {"https://phpmyadmin.localhost///", "ckb",
         "https://phpmyadmin.localhost/zephrakon-signon.php?token=" + token + "&lang=ckb"},
        {"http://phpmyadmin.localhost:8080/", "ar-EG",
         "http://phpmyadmin.localhost:8080/zephrakon-signon.php?token=" + token + "&lang=ar"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.address);
        EXPECT_EQ(signon_url(row.address, token, row.language), row.url);
    }
}

TEST(SignonTokens, TheScriptNamesItsFoldersAndNeedsThemWritable)
{
    const auto script = write_signon_script(phpmyadmin_paths("/data/o'neil"));
    ASSERT_TRUE(script);
    // Cuts the text after the first blank line. PHP wants the strict_types declaration as the
    // first statement, with only comments allowed before it.
    EXPECT_EQ(script->substr(0, script->find("\n\n") + 2),
              "<?php\n"
              "// Zephrakon's one-click login for phpMyAdmin. Written by Zephrakon; edits here are lost.\n"
              "declare(strict_types=1);\n\n");
    // The apostrophe in the folder name must be escaped, otherwise it would end the PHP string
    // early.
    EXPECT_NE(script->find("const ZEPHRAKON_TOKENS = '/data/o\\'neil/phpmyadmin/tokens';\n"
                           "const ZEPHRAKON_SESSIONS = '/data/o\\'neil/phpmyadmin/sessions';\n"),
              std::string::npos);
    EXPECT_FALSE(write_signon_script(phpmyadmin_paths("/da\nta")));
}

}  // namespace
}  // namespace zephrakon::core
