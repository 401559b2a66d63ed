/*
 * Feeds JSON text to check_project_settings and compares the errors, warnings and settings that
 * come back. One table covers the bad files with their exact messages, and the tests after it
 * cover the defaults, the normal form of good values and the special PHP choices. Errors mean
 * there are no settings, while warnings leave them in place. The findings come back in a fixed
 * order, so the lists are compared as they stand, without sorting.
 */
#include "core/projects/project_settings_check.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zephrakon::core {
namespace {

// One finding as "key: message", so a table row reads like the file's report.
std::vector<std::string> lines(const std::vector<SettingProblem>& problems)
{
    // A finding about the whole text has an empty key, so its line starts with the colon.
    std::vector<std::string> out;
    for (const auto& problem : problems)
        out.push_back(problem.key + ": " + problem.message);
    return out;
}

TEST(CheckProjectSettings, FindingsOfBadFiles)
{
    // Both lists are exact: a row with empty warnings also demands that none are given.
    struct Row {
        const char* name;
        std::string text;
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
    };
    // Byte positions count from 1. In {"php": "8.2",} the comma is byte 14, so the brace that
    // can't follow it is reported at 15; for the number too large to hold, the position is its
    // last byte, 13. The outer object counts towards the nesting: with 128 lists inside, the depth
    // is 129 and is refused, while 127 lists make 128, which is accepted and leaves only the
    // warning about x.
    const std::vector<Row> rows = {
        {"empty text", "", {": is not valid JSON (near byte 1)"}, {}},
        {"comment", "{\"php\": \"8.2\" // mine\n}", {": is not valid JSON (near byte 15)"}, {}},
        {"trailing comma", "{\"php\": \"8.2\",}", {": is not valid JSON (near byte 15)"}, {}},
        {"number overflow", "{\"php\": 1e999}", {": is not valid JSON (near byte 13)"}, {}},
        {"list", "[1, 2]", {": must be a JSON object: { ... }"}, {}},
        {"nested 129 deep",
         "{\"x\": " + std::string(128, '[') + std::string(128, ']') + "}",
         {": nests arrays and objects more than 128 deep"},
         {}},
        {"nested 128 deep",
         "{\"x\": " + std::string(127, '[') + std::string(127, ']') + "}",
         {},
         {"x: is not a Zephrakon setting and is ignored"}},
        {"bare string", "\"8.2\"", {": must be a JSON object: { ... }"}, {}},
        {"capital member name", "{\"Php\": \"8.2\"}", {}, {"Php: is not a Zephrakon setting and is ignored"}},
        {"unknown members in byte order",
         "{\"zz\": 1, \"Zed\": 2, \"aa\": 3}",
         {},
         {"Zed: is not a Zephrakon setting and is ignored", "aa: is not a Zephrakon setting and is ignored",
          "zz: is not a Zephrakon setting and is ignored"}},
        {"php true",
         "{\"php\": true}",
         {"php: can be false (no PHP), \"newest\" or a version such as \"8.2\", but not true"},
         {}},
        {"php number",
         "{\"php\": 8.2}",
         {"php: must be a version in quotes such as \"8.2\", \"newest\", or false for no PHP"},
         {}},
        {"php capital Newest",
         "{\"php\": \"Newest\"}",
         {"php: \"Newest\" is not a version such as \"8.2\" or \"8.2.27\" (or \"newest\", or false for no PHP)"},
         {}},
        {"php four parts",
         "{\"php\": \"8.2.27.1\"}",
         {"php: \"8.2.27.1\" is not a version such as \"8.2\" or \"8.2.27\" (or \"newest\", or false for no PHP)"},
         {}},
        {"node newest",
         "{\"node\": \"newest\"}",
         {"node: \"newest\" is not a version such as \"8.2\" or \"8.2.27\""},
         {}},
        {"python false", "{\"python\": false}", {"python: must be a version in quotes, such as \"8.2\""}, {}},
        {"database number", "{\"database\": 11}", {"database: must be text such as \"mariadb-11.4\""}, {}},
        {"database without version",
         "{\"database\": \"mariadb\"}",
         {"database: \"mariadb\" needs a version, such as \"mariadb-11.4\""},
         {}},
        {"database empty version",
         "{\"database\": \"mariadb-\"}",
         {"database: \"\" is not a version such as \"11.4\""},
         {}},
        {"database bad version",
         "{\"database\": \"MariaDB-11.x\"}",
         {"database: \"11.x\" is not a version such as \"11.4\""},
         {}},
        {"database other engine",
         "{\"database\": \"mysql-8.0\"}",
         {"database: \"mysql-8.0\" isn't available; use MariaDB, such as \"mariadb-11.4\""},
         {}},
        {"web capital", "{\"web\": \"Apache\"}", {"web: must be \"nginx\" or \"apache\""}, {}},
        {"web number", "{\"web\": 1}", {"web: must be \"nginx\" or \"apache\""}, {}},
        {"root leaves the project",
         "{\"root\": \"../site\"}",
         {"root: must be a folder inside the project, such as \"public\" (letters, digits, _ - . and spaces)"},
         {}},
        {"root number", "{\"root\": 42}", {"root: must be a folder name in quotes, such as \"public\""}, {}},
        {"extensions not a list",
         "{\"extensions\": \"intl\"}",
         {"extensions: must be a list, such as [\"intl\", \"gd\"]"},
         {}},
        {"extension names",
         "{\"extensions\": [\"Intl\", \"\", \"-\", 5, \"ok\"]}",
         {"extensions[0]: must be an extension name such as \"intl\" (a-z, 0-9, _), or \"-exif\" to turn one off",
          "extensions[1]: must be an extension name such as \"intl\" (a-z, 0-9, _), or \"-exif\" to turn one off",
          "extensions[2]: must be an extension name such as \"intl\" (a-z, 0-9, _), or \"-exif\" to turn one off",
          "extensions[3]: must be an extension name such as \"intl\" (a-z, 0-9, _), or \"-exif\" to turn one off"},
         {}},
        {"extension on and off",
         "{\"extensions\": [\"gd\", \"-gd\"]}",
         {"extensions[1]: gd is both turned on and turned off"},
         {}},
        {"extension twice",
         "{\"extensions\": [\"intl\", \"-exif\", \"intl\", \"-exif\"]}",
         {},
         {"extensions[2]: intl is listed twice", "extensions[3]: exif is listed twice"}},
        {"opcache",
         "{\"extensions\": [\"opcache\", \"-opcache\"]}",
         {},
         {"extensions[0]: opcache is always on, so it's ignored here",
          "extensions[1]: opcache is always on, so it's ignored here"}},
        {"php_ini not an object",
         "{\"php_ini\": [\"memory_limit=1G\"]}",
         {"php_ini: must be an object, such as {\"memory_limit\": \"1024M\"}"},
         {}},
        {"php_ini value types",
         "{\"php_ini\": {\"memory_limit\": 1.5, \"display_errors\": true, \"a\": null, \"b\": 1e3}}",
         {"php_ini.a: must be text in quotes, such as \"1024M\"",
          "php_ini.b: must be text in quotes, such as \"1024M\"",
          "php_ini.display_errors: must be text in quotes, such as \"1024M\"",
          "php_ini.memory_limit: must be text in quotes, such as \"1024M\""},
         {}},
        {"php_ini names and values",
         "{\"php_ini\": {\"extension\": \"x.so\", \"bad name\": \"1\", \"path\": \"$HOME\"}}",
         {"php_ini.bad name: \"bad name\" isn't a php.ini setting name (letters, digits, _ . -)",
          "php_ini.extension: extensions are turned on and off in the extensions list, not as a php.ini value",
          "php_ini.path: the value can't contain $"},
         {}},
        {"command with newline",
         "{\"command\": \"npm run dev\\n\"}",
         {"command: must be one line of text, such as \"npm run serve -- --port {port}\""},
         {}},
        {"command empty",
         "{\"command\": \"\"}",
         {"command: must be one line of text, such as \"npm run serve -- --port {port}\""},
         {}},
        {"command too long",
         "{\"command\": \"" + std::string(1001, 'x') + "\"}",
         {"command: must be one line of text, such as \"npm run serve -- --port {port}\""},
         {}},
        {"command not text",
         "{\"command\": [\"npm\", \"start\"]}",
         {"command: must be one line of text, such as \"npm run serve -- --port {port}\""},
         {}},
        {"error and warning together",
         "{\"root\": \"/srv\", \"colour\": \"blue\"}",
         {"root: must be a folder inside the project, such as \"public\" (letters, digits, _ - . and spaces)"},
         {"colour: is not a Zephrakon setting and is ignored"}},
        {"errors in key order",
         "{\"web\": \"iis\", \"php\": true, \"node\": 1}",
         {"php: can be false (no PHP), \"newest\" or a version such as \"8.2\", but not true",
          "node: must be a version in quotes, such as \"8.2\"", "web: must be \"nginx\" or \"apache\""},
         {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Order in the file doesn't matter: web, php, node is reported as php, node, web. Unknown
        // members are sorted by byte, which puts capitals first, so Zed comes before aa. The
        // members of php_ini are reported in name order, while the extensions go by their index in
        // the list.
        ConfigResult result = check_project_settings(row.text);
        // A database engine is recognised in any case, so "MariaDB-11.x" is faulted for its
        // version and not for its engine. An extension that is both on and off is an error at the
        // later entry. In the list of bad extension names, the fifth entry, "ok", is valid and
        // gives no finding.
        EXPECT_EQ(lines(result.errors), row.errors);
        // Repeating an extension the same way is only a warning, placed at the later entry and
        // naming the extension without its hyphen. opcache is different: each mention gets its own
        // warning, and having it both on and off is not an error.
        EXPECT_EQ(lines(result.warnings), row.warnings);
        // Settings are present exactly when there are no errors. A file with just an unknown
        // member still gives settings, so a misspelt key doesn't stop the project from being read.
        EXPECT_EQ(result.settings.has_value(), row.errors.empty());
    }
}

TEST(CheckProjectSettings, EmptyObjectAndNullsGiveTheDefaults)
{
    const ProjectSettings defaults;
    // A null member counts as one left out. The three bytes before the second {} are the UTF-8
    // byte order mark, which some editors put at the start of a file; it is skipped, as is white
    // space around the object.
    for (const char* text : {"{}", "\xef\xbb\xbf{}", " \r\n{ }\n",
                             "{\"php\": null, \"node\": null, \"python\": null, \"database\": null, \"web\": null, "
                             "\"root\": null, \"extensions\": null, \"php_ini\": null, \"command\": null}"}) {
        SCOPED_TRACE(text);
        ConfigResult result = check_project_settings(text);
        ASSERT_TRUE(result.settings);
        EXPECT_EQ(*result.settings, defaults);
        EXPECT_TRUE(result.errors.empty());
        EXPECT_TRUE(result.warnings.empty());
    }
    // These fix the default values themselves. The comparisons above would still pass if a default
    // changed, because both sides would change together.
    EXPECT_EQ(defaults.php_choice, PhpChoice::version);
    EXPECT_EQ(defaults.web, WebServer::nginx);
    EXPECT_EQ(defaults.root, ".");
}

TEST(CheckProjectSettings, ValuesInNormalForm)
{
    ConfigResult result = check_project_settings(R"({
        "php": "08.2",
        "node": "022",
        "python": "3.13.1",
        "database": "MariaDB-011.4.2",
        "web": "apache",
        "root": "public\\dist\\",
        "extensions": ["intl", "-exif", "intl", "redis"],
        "php_ini": {"memory_limit": 512, "max_input_vars": -1, "date.timezone": "Europe/Zürich"},
        "command": "npm run dev -- --port {port}",
        "php": "8.3"
    })");
    // The message picks the first error only if there is one, because front() on an empty vector
    // is undefined. The assertion has to stop the test here, since the next line reads the
    // optional.
    ASSERT_TRUE(result.settings) << (result.errors.empty() ? "" : result.errors.front().message);
    const ProjectSettings& settings = *result.settings;
    EXPECT_EQ(settings.php, "8.3");  // a repeated key keeps its last value
    EXPECT_EQ(settings.php_choice, PhpChoice::version);
    EXPECT_EQ(settings.node, "22");
    EXPECT_EQ(settings.python, "3.13.1");
    // The two checks below read through this optional, so an empty one must end the test first.
    ASSERT_TRUE(settings.database);
    EXPECT_EQ(settings.database->engine, "mariadb");
    EXPECT_EQ(settings.database->series, "11.4.2");
    EXPECT_EQ(settings.web, WebServer::apache);
    EXPECT_EQ(settings.root, "public/dist");
    // The second intl is dropped and the first keeps its place. Entries with a leading hyphen go
    // to extensions_off without it, so neither list holds a hyphen.
    EXPECT_EQ(settings.extensions, (std::vector<std::string>{"intl", "redis"}));
    EXPECT_EQ(settings.extensions_off, (std::vector<std::string>{"exif"}));
    // Whole numbers such as 512 and -1 are accepted in php_ini and stored as text. Fractions and
    // exponents are not: the table above refuses 1.5 and 1e3.
    EXPECT_EQ(settings.php_ini,
              (std::map<std::string, std::string>{
                  {"date.timezone", "Europe/Zürich"}, {"max_input_vars", "-1"}, {"memory_limit", "512"}}));
    EXPECT_EQ(settings.command, "npm run dev -- --port {port}");
    // The repeated intl is the only warning; the repeated php key gives none.
    EXPECT_EQ(lines(result.warnings), std::vector<std::string>{"extensions[2]: intl is listed twice"});
}

TEST(CheckProjectSettings, PhpChoices)
{
    // A refused text falls back to the defaults, whose php_choice is version, so the none and
    // newest checks can pass only if the text was accepted.
    auto php_of = [](const char* text) { return check_project_settings(text).settings.value_or(ProjectSettings{}); };
    EXPECT_EQ(php_of(R"({"php": false})").php_choice, PhpChoice::none);
    EXPECT_EQ(php_of(R"({"php": "newest"})").php_choice, PhpChoice::newest);
    // "newest" is held in php_choice alone; php stays empty because there is no fixed version to
    // store.
    EXPECT_EQ(php_of(R"({"php": "newest"})").php, std::nullopt);
    // An empty root and "./" both mean the project folder itself, which has the single form ".".
    EXPECT_EQ(php_of(R"({"root": ""})").root, ".");
    EXPECT_EQ(php_of(R"({"root": "./"})").root, ".");
}

}  // namespace
}  // namespace zephrakon::core
