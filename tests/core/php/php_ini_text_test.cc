/*
 * Compares the php.ini text composed for a PHP folder with the expected lines. Extensions are
 * loaded only if their file exists, and the sections follow in the order series, custom.ini,
 * project, because PHP keeps the last value it reads for a setting. Temporary folders with empty
 * files stand in for PHP builds.
 */
#include "core/php/php_ini_text.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

// A PHP folder whose ext folder holds the given extension files (empty files are enough).
void fill_php(const test::TempFolder& php, std::initializer_list<const char*> extensions)
{
    php.write("php", "");
    for (const char* name : extensions)
        php.write(std::string("ext/") + name + ".so", "");
}

const char* Head =
    "; Written by Zephrakon. It is replaced whenever the pool changes, so edits here are lost.\n"
    "; Change PHP in Zephrakon's Settings -> PHP (or the project's own panel), or add your own\n"
    "; lines to the series' custom.ini (Settings -> PHP -> Edit the full php.ini).\n"
    "\n"
    "memory_limit = 512M\nmax_execution_time = 300\nmax_input_time = 300\npost_max_size = 512M\n"
    "upload_max_filesize = 512M\nmax_file_uploads = 50\ndisplay_errors = On\ndisplay_startup_errors = On\n"
    "error_reporting = E_ALL\nlog_errors = On\ndefault_charset = \"UTF-8\"\ncgi.fix_pathinfo = 1\n"
    "opcache.enable = 1\nopcache.validate_timestamps = 1\nopcache.revalidate_freq = 0\n";

TEST(WritePoolPhpIni, EmptySettingsGiveTheDefaultsAndTheExtensionsThatExist)
{
    test::TempFolder php;
    fill_php(php, {"opcache", "gd", "curl", "pdo", "mysqlnd", "zip"});
    // opcache is loaded with zend_extension, as PHP requires. mysqlnd and pdo come before the
    // extensions that may build on them, and the others follow by name.
    PhpIniText ini = write_pool_php_ini(php.path(), {}, "/var/log/php errors.log");
    EXPECT_EQ(ini.text,
              std::string(Head) + "error_log = \"/var/log/php errors.log\"\n" + "extension_dir = \"" +
                  (php / "ext").string() +
                  "\"\n\n"
                  "zend_extension = opcache\n"
                  "extension = mysqlnd\nextension = pdo\n"  // shared base modules first
                  "extension = curl\nextension = gd\nextension = zip\n");
    EXPECT_TRUE(ini.missing_extensions.empty());
}

TEST(WritePoolPhpIni, AddedRemovedAndMissingExtensionsAndTheSections)
{
    test::TempFolder php;
    fill_php(php, {"gd", "curl", "xdebug", "redis", "pdo"});
    PhpIniSettings settings;
    // pdo is listed here although its file alone gets it loaded in the test above, and it still
    // has one line. memcached has no file, so it is reported as missing and not written.
    settings.added_extensions = {"memcached", "pdo", "redis", "xdebug"};
    settings.removed_extensions = {"gd"};
    // This error_log doesn't reach the output: the log path passed in by the caller stays in
    // force.
    settings.series_ini = {{"upload_max_filesize", "1G"}, {"error_log", "/elsewhere"}};
    settings.custom_ini = "short_open_tag = On";
    settings.project_ini = {{"memory_limit", "1G"}};
    PhpIniText ini = write_pool_php_ini(php.path(), settings, "/log");
    // The first quote followed by a blank line ends extension_dir; skipping those 3 characters
    // leaves the extensions and the sections.
    std::string tail = ini.text.substr(ini.text.find("\"\n\n") + 3);
    EXPECT_EQ(tail,
              "extension = pdo\n"
              "extension = curl\n"
              "extension = redis\n"
              "zend_extension = xdebug\n"
              "\n; this PHP (Settings -> PHP)\nupload_max_filesize = 1G\n"
              "\n; this PHP's custom.ini\nshort_open_tag = On\n"
              "\n; The project's php_ini (zephrakon.json)\nmemory_limit = 1G\n");
    EXPECT_EQ(ini.missing_extensions, (std::vector<std::string>{"memcached"}));

    settings.series = "8.5";
    EXPECT_NE(write_pool_php_ini(php.path(), settings, "/log").text.find("\n; PHP 8.5's custom.ini\n"),
              std::string::npos);
}

TEST(PhpBuildFiles, ExtensionsAndProgramsOfAFolder)
{
    test::TempFolder php;
    fill_php(php, {"pdo_mysql", "x-y", "intl"});
    php.write("ext/PDO_SQLITE.SO", "");
    php.write("ext/.so", "");
    php.write("ext/readme.txt", "");
    // PDO_SQLITE.SO is found whatever its case and listed in lower case. The hyphen in x-y, the
    // empty name of .so and the ending of readme.txt keep these out.
    EXPECT_EQ(list_php_extensions(php.path()), (std::vector<std::string>{"intl", "pdo_mysql", "pdo_sqlite"}));
    EXPECT_TRUE(list_php_extensions(php / "missing").empty());
    EXPECT_TRUE(has_extension_dll(php.path(), "intl"));
    EXPECT_FALSE(has_extension_dll(php.path(), "gd"));
    EXPECT_EQ(find_php_exe(php.path()), php / "php");
    EXPECT_EQ(find_php_cgi(php.path()), std::nullopt);
    // Backslash, double quote and dollar sign each get a backslash, since PHP could otherwise take
    // them as an escape, the end of the text or a variable.
    EXPECT_EQ(ini_path_text("/a\\b/c \"$x\""), "\"/a\\\\b/c \\\"\\$x\\\"\"");
}

}  // namespace
}  // namespace zephrakon::core
