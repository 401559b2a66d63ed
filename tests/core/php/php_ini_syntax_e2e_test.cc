// The php.ini checks against Debian's real php8.2: what they accept PHP reads as written, and
// what PHP can't parse (which would lose every later line) they refuse.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/php/php_ini_text.h"
#include "core/php/php_settings_check.h"
#include "tests/support/debian_runtimes.h"
#include "tests/support/missing_package.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

namespace fs = std::filesystem;

constexpr const char* DebianPhp = "/usr/bin/php8.2";

// php with only the given php.ini; its output is the script's.
test::ProgramRun php_with_ini(const fs::path& ini, const std::string& script)
{
    // -c names the file to read, and the empty PHP_INI_SCAN_DIR keeps PHP from adding the ini
    // files of its built-in scan folder, so the host's settings can't change the result.
    return test::run_program(DebianPhp, {"-n", "-c", ini.string(), "-r", script}, {{"PHP_INI_SCAN_DIR", ""}});
}

struct LineRow {
    const char* name;
    std::string setting;
    std::string value;
    std::optional<std::string> read_back;  // what PHP reads, or none when PHP can't parse the line
};

TEST(PhpIniSyntax, TheChecksAcceptExactlyWhatPhpParses)
{
    // Without Debian's PHP the test fails instead of being skipped; FAIL also returns, so the rows
    // below aren't tried.
    if (test::debian_php_version().empty())
        FAIL() << test::missing_package("php8.2-cli and php8.2-cgi");
    // PHP turns bare keywords into values, On into 1 and none into an empty text, and works out
    // expressions: E_ALL & ~E_NOTICE is 32767 - 8 = 32759. Quotes turn both off. Names are tested
    // too, since a keyword left of the equals sign breaks the line as well.
    const std::vector<LineRow> rows = {
        {"plain text", "x", "1024M", "1024M"},
        {"text with blanks", "x", "a b  c", "a b  c"},
        {"a path", "x", "/srv/a-b/c.d", "/srv/a-b/c.d"},
        {"an address", "x", "http://example.test/?a", "http://example.test/?a"},
        {"keyword alone", "x", "On", "1"},
        {"keyword none alone", "x", "none", ""},
        {"keyword with blanks", "x", " off ", ""},
        {"keyword inside a word", "x", "onx-no/yes", "onx-no/yes"},
        {"expression", "x", "E_ALL & ~E_NOTICE", "32759"},
        {"expression in brackets", "x", "~(1|2)&3", "0"},
        {"nested brackets", "x", "((( 1 )))", "1 "},
        {"negation", "x", "!1", "0"},
        {"a minus is text", "x", "-1", "-1"},
        {"quoted operators", "x", "\"1G) & (\"", "1G) & ("},
        {"quoted keyword phrase", "x", "\"on and off\"", "on and off"},
        {"closing bracket after text", "x", "1G)", std::nullopt},
        {"bracket left open", "x", "E_ALL & ~(E_NOTICE", std::nullopt},
        {"equals then bracket", "x", "e=)", std::nullopt},
        {"empty brackets", "x", "()", std::nullopt},
        {"bracket after text", "x", "a (b)", std::nullopt},
        {"text after bracket", "x", "(1) 2", std::nullopt},
        {"operator first", "x", "| 1", std::nullopt},
        {"operator last", "x", "1 &", std::nullopt},
        {"doubled operator", "x", "1 && 2", std::nullopt},
        {"negation after text", "x", "a ~", std::nullopt},
        {"lone negation", "x", "!", std::nullopt},
        {"keyword after text", "x", "12 on", std::nullopt},
        {"keyword before text", "x", "yes please", std::nullopt},
        {"keyword in an expression", "x", "E_ALL | On", std::nullopt},
        {"keyword in brackets", "x", "(null)", std::nullopt},
        {"name on", "on", "1", std::nullopt},
        {"name Off", "Off", "1", std::nullopt},
        {"name YES", "YES", "1", std::nullopt},
        {"name no", "no", "1", std::nullopt},
        {"name true", "true", "1", std::nullopt},
        {"name False", "False", "1", std::nullopt},
        {"name null", "null", "1", std::nullopt},
        {"name none", "none", "1", std::nullopt},
        {"name with a keyword inside", "on.off", "1", "1"},
    };
    test::TempFolder folder;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The marker stands after the tested line because PHP stops reading at a syntax error: it
        // can be read back only when the line above it parsed.
        fs::path ini = folder.write("line.ini", row.setting + " = " + row.value + "\nmarker = read\n");
        // get_cfg_var reads what the file says even for x, which is no registered setting, so
        // ini_get would not know it. var_export puts the text in apostrophes, so a blank at the
        // end shows, as in '1 '.
        test::ProgramRun run =
            php_with_ini(ini, "echo get_cfg_var('marker'), '|', var_export(get_cfg_var('" + row.setting + "'), true);");
        // A lost marker is false and prints as nothing, so the output then starts with | instead
        // of read|.
        bool parsed = run.out.starts_with("read|");
        bool accepted = !check_php_ini_name(row.setting) && !check_php_ini_value(row.value);
        // Holds in both directions: refusing a line that PHP can read fails the test just as
        // accepting one that it can't.
        EXPECT_EQ(accepted, parsed) << run.out << run.err;
        if (row.read_back) {
            EXPECT_EQ(run.out, "read|'" + *row.read_back + "'");
        }
    }
}

TEST(PhpIniSyntax, AValueThatPhpCantParseIsLeftOutAndTheLaterSettingsStay)
{
    if (test::debian_php_version().empty())
        FAIL() << test::missing_package("php8.2-cli and php8.2-cgi");
    test::TempFolder data;
    fs::path php = test::make_debian_php_runtime(data / "runtimes");
    PhpIniSettings settings;
    // The broken entries sort before precision and serialize_precision. Were one of them written
    // to the file, PHP would lose the settings after it.
    settings.series_ini = {{"error_reporting", "E_ALL & ~(E_NOTICE"}, {"precision", "10"}};
    settings.project_ini = {{"memory_limit", "1G)"}, {"on", "1"}, {"serialize_precision", "7"}};
    fs::path ini = data.write("php.ini", write_pool_php_ini(php, settings, data / "errors.log").text);
    test::ProgramRun run =
        php_with_ini(ini,
                     "echo ini_get('error_reporting'), ' ', ini_get('precision'), ' ', ini_get('memory_limit'), ' ', "
                     "ini_get('serialize_precision');");
    // The refused entries leave the defaults in force: E_ALL reads 32767 and memory_limit stays
    // 512M. The 10 and the 7 show that the valid settings of both layers arrived.
    EXPECT_EQ(run.out, "32767 10 512M 7") << run.err;
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace zephrakon::core
