/*
 * Checks the PHP text generated for phpMyAdmin and the folders it relies on. The configuration
 * text is built from a secret, a set of paths, a server list and a language, and the tests look
 * for exact lines in it or for the exact refusal. The smaller helpers that quote PHP strings, map
 * languages and name sessions are tested on their own, since their results end up inside that
 * text. The folder test works on a real temporary folder to check permissions and the error for a
 * blocked path.
 */
#include "core/phpmyadmin/phpmyadmin_config.h"

#include <gtest/gtest.h>

#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

namespace fs = std::filesystem;

// 64 hex digits stand for 32 bytes, the length the configuration requires. The generated line
// passes them through hex2bin.
const std::string Secret(64, 'a');

// Fills in everything except the servers, so a test can vary those alone. The locale ar_SA is
// expected to come out as the language ar.
PhpMyAdminConfig config_with(std::vector<PhpMyAdminServer> servers)
{
    return {Secret, phpmyadmin_paths("/home/u/.local/share/zephrakon"), std::move(servers), "ar_SA"};
}

TEST(PhpMyAdminConfig, WithoutServersTheFileEndsAfterTheCounter)
{
    std::string error;
    const auto text = test::kept(phpmyadmin_config_text(config_with({})), error);
    ASSERT_TRUE(text) << error;
    EXPECT_EQ(text->substr(0, 6), "<?php\n");
    EXPECT_NE(text->find("$cfg['blowfish_secret'] = hex2bin('" + Secret + "');\n"), std::string::npos);
    EXPECT_NE(text->find("$cfg['TempDir'] = '/home/u/.local/share/zephrakon/phpmyadmin/tmp';\n"), std::string::npos);
    EXPECT_NE(text->find("$cfg['SessionSavePath'] = '/home/u/.local/share/zephrakon/phpmyadmin/sessions';\n"),
              std::string::npos);
    EXPECT_NE(text->find("$cfg['DefaultLang'] = 'ar';\n"), std::string::npos);
    // The counter line is 8 characters long with its line feed, so finding it at size minus 8
    // proves that nothing follows it.
    EXPECT_EQ(text->rfind("$i = 0;\n"), text->size() - 8);
}

TEST(PhpMyAdminConfig, ServersAreListedInVersionOrderOncePerSeries)
{
    std::string error;
    // Six entries give two servers. Versions are compared as numbers, which puts 10.6 before 10.11
    // where text order would do the opposite. The second 10.6 loses to the first, "eleven" and
    // ".11" aren't series, and port 0 rules out 11.4.
    const auto text = test::kept(
        phpmyadmin_config_text(config_with(
            {{"10.11", 3307}, {"10.6", 3306}, {"eleven", 3308}, {"10.6", 3310}, {"11.4", 0}, {".11", 3311}})),
        error);
    ASSERT_TRUE(text) << error;
    // The login method is chosen by PHP on each request, depending on whether the signon cookie is
    // there. The cookie name uses underscores because PHP turns dots in cookie names into
    // underscores, so a lookup with 10.6 in the name would find nothing.
    const std::string block = "\n"
                              "// MariaDB 10.6: Zephrakon's one-click login (signon), or phpMyAdmin's own login form\n"
                              "// when it wasn't opened from Zephrakon.\n"
                              "$i++;\n"
                              "$cfg['Servers'][$i]['verbose'] = 'MariaDB 10.6';\n"
                              "$cfg['Servers'][$i]['host'] = '127.0.0.1';\n"
                              "$cfg['Servers'][$i]['port'] = '3306';\n"
                              "$cfg['Servers'][$i]['compress'] = false;\n"
                              "$cfg['Servers'][$i]['AllowNoPassword'] = false;\n"
                              "$cfg['Servers'][$i]['auth_type'] = isset($_COOKIE['ZephrakonSignon_10_6']) ? "
                              "'signon' : 'cookie';\n"
                              "$cfg['Servers'][$i]['SignonSession'] = 'ZephrakonSignon_10_6';\n"
                              "$cfg['Servers'][$i]['SignonCookieParams'] = $zephrakon_cookie;\n"
                              "$cfg['Servers'][$i]['SignonURL'] = './zephrakon-signon.php';\n"
                              "$cfg['Servers'][$i]['LogoutURL'] = './zephrakon-signon.php?logout=1';\n";
    const std::size_t first = text->find(block);
    ASSERT_NE(first, std::string::npos) << *text;
    // The first block must start directly after the counter line; its own leading line feed makes
    // the blank line between them.
    EXPECT_EQ(text->rfind("$i = 0;\n", first), first - 8);
    const std::size_t second = text->find("'verbose'] = 'MariaDB 10.11';");
    EXPECT_GT(second, first);
    EXPECT_EQ(text->find("'3310'"), std::string::npos);
    EXPECT_EQ(text->find("eleven"), std::string::npos);
    EXPECT_EQ(text->find("11.4"), std::string::npos);
    // A block raises the counter before its verbose line, so a hit after the 10.11 line would
    // belong to a third server.
    EXPECT_EQ(text->find("$i++;", second), std::string::npos);
}

TEST(PhpMyAdminConfig, RefusedInputs)
{
    // The secret is checked for both length and content: "abcd" is hex but only two bytes, and 64
    // times g has the right length but isn't hex. The line break is refused because the path has
    // to become a PHP string literal.
    const struct {
        const char* name;
        PhpMyAdminConfig config;
        const char* error;
    } rows[] = {
        {"short secret", {"abcd", phpmyadmin_paths("/data"), {}, "en"}, "phpMyAdmin's secret isn't 32 bytes"},
        {"secret not hex",
         {std::string(64, 'g'), phpmyadmin_paths("/data"), {}, "en"},
         "phpMyAdmin's secret isn't 32 bytes"},
        {"line break in the folder",
         {Secret, phpmyadmin_paths("/da\nta"), {}, "en"},
         "phpMyAdmin's folder path can't be written into its config"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string error;
        EXPECT_FALSE(test::kept(phpmyadmin_config_text(row.config), error));
        EXPECT_EQ(error, row.error);
    }
}

TEST(PhpMyAdminConfig, LanguagesLiteralsAndSessionNames)
{
    // Only the part before the dash or underscore counts, in any case. Both ku and ckb lead to
    // ckb, and unknown or empty tags fall back to English.
    const std::pair<const char*, const char*> languages[] = {
        {"ckb-IQ", "ckb"}, {"KU", "ckb"}, {"ku_IQ", "ckb"}, {"ar_SA", "ar"}, {"AR", "ar"}, {"de", "en"}, {"", "en"},
    };
    for (const auto& [tag, code] : languages) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(phpmyadmin_language(tag), code);
    }
    // Inside PHP single quotes just the quote and the backslash need escaping. The fallback "none"
    // turns an unexpected refusal into a readable mismatch.
    EXPECT_EQ(php_path_literal("/home/o'brien/data").value_or("none"), "'/home/o\\'brien/data'");
    EXPECT_EQ(php_single_quoted("a\\b").value_or("none"), "'a\\\\b'");
    EXPECT_EQ(php_path_literal("/home/u/a \\ b").value_or("none"), "'/home/u/a \\\\ b'");
    // An empty path is refused, since the literal would be valid PHP but name no folder.
    EXPECT_FALSE(php_path_literal(""));
    EXPECT_FALSE(php_single_quoted("tab\there"));
    EXPECT_FALSE(php_single_quoted("del\x7f"));
    EXPECT_EQ(signon_session_name("11.4"), "ZephrakonSignon_11_4");
    EXPECT_EQ(write_phpmyadmin_stub_config("/data/phpmyadmin/config.inc.php").value_or("none"),
              "<?php\n"
              "// Written by Zephrakon: phpMyAdmin's settings are kept outside this folder,\n"
              "// which an update replaces. Change them in Zephrakon.\n"
              "require '/data/phpmyadmin/config.inc.php';\n");
    EXPECT_FALSE(write_phpmyadmin_stub_config("/da\rta/config.inc.php"));
}

TEST(PhpMyAdminConfig, FoldersAreTheOwnersAlone)
{
    test::TempFolder temp;
    const PhpMyAdminPaths paths = phpmyadmin_paths(temp / "data");
    std::string error;
    ASSERT_TRUE(test::kept(make_phpmyadmin_folders(paths), error)) << error;
    for (const fs::path& folder : {paths.folder, paths.tokens, paths.sessions, paths.tmp}) {
        SCOPED_TRACE(folder.string());
        // Compares the whole permission set, so a single bit for the group or others fails the
        // test, as does a missing owner bit.
        EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
    }
    // A plain file takes the place of the phpmyadmin folder, so creating the folder has to fail.
    temp.write("blocked/phpmyadmin", "a file where the folder goes");
    EXPECT_FALSE(test::kept(make_phpmyadmin_folders(phpmyadmin_paths(temp / "blocked")), error));
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The reason after the colon isn't compared.
    EXPECT_EQ(error.rfind("can't make phpMyAdmin's folders in " + (temp / "blocked" / "phpmyadmin").string() + ": ", 0),
              0u)
        << error;
}

}  // namespace
}  // namespace zephrakon::core
