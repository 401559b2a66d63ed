/*
 * Edits a project's JSON settings at two levels: the apply functions turn text into new text or a
 * refusal, and the set functions do the same to the file in a folder. Expected results are the
 * whole text, so the two-space indent, the final newline and the order of members are part of what
 * is tested. Small helpers gather each result into an Outcome, which the table tests compare row
 * by row.
 */
#include "core/projects/project_file_edits.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

// Expected for text that doesn't parse, for a number too big to hold and for valid JSON whose root
// isn't an object.
const std::string InvalidJson = "zephrakon.json isn't valid JSON; fix it first (zeph check shows what's wrong)";

// A refusal leaves text without a value and puts its message in error; the tables compare error
// only in that case.
struct Outcome {
    std::optional<std::string> text;
    std::string error;
};

// The key goes in twice, parsed and as typed, because mariadb and database parse to the same key
// but take different values: mariadb wants 11.4, database wants mariadb-11.4.
Outcome setting(const std::string& text, std::string_view key_text, std::optional<std::string> value)
{
    Outcome outcome;
    auto key = parse_runtime_key(key_text);
    // This expectation doesn't stop the helper, so the fallback to php below keeps an unknown key
    // from reading an empty optional.
    EXPECT_TRUE(key) << key_text;
    outcome.text =
        test::kept(apply_project_setting(text, key.value_or(RuntimeKey::php), key_text, value), outcome.error);
    return outcome;
}

TEST(ParseRuntimeKey, ExactWords)
{
    EXPECT_EQ(parse_runtime_key("php"), RuntimeKey::php);
    EXPECT_EQ(parse_runtime_key("node"), RuntimeKey::node);
    EXPECT_EQ(parse_runtime_key("python"), RuntimeKey::python);
    EXPECT_EQ(parse_runtime_key("web"), RuntimeKey::web);
    EXPECT_EQ(parse_runtime_key("database"), RuntimeKey::database);
    // Two words share one key; the typed word decides later how the value is read.
    EXPECT_EQ(parse_runtime_key("mariadb"), RuntimeKey::database);
    EXPECT_EQ(parse_runtime_key("PHP"), std::nullopt);
    EXPECT_EQ(parse_runtime_key("root"), std::nullopt);
    EXPECT_EQ(parse_runtime_key(""), std::nullopt);
}

TEST(ApplyProjectSetting, ValuesAndRefusals)
{
    struct Row {
        const char* name;
        std::string text;
        const char* key_text;
        // No value asks for the member to be removed, which also succeeds when it isn't there.
        std::optional<std::string> value;
        // No value means that the edit must be refused with the error below.
        std::optional<std::string> result;
        std::string error;
    };
    // Values are stored in normal form: 8.04 becomes 8.4, none becomes false for php, and nginx
    // removes the web member instead of being written. The project check runs on the edited text,
    // not on the old one. So {"php": "eight"} can be mended by setting php to 8.4, while a bad
    // root that the edit doesn't touch still refuses it. Empty or blank text counts as an empty
    // object.
    const std::vector<Row> rows = {
        {"new file", "", "php", "8.4", "{\n  \"php\": \"8.4\"\n}\n", ""},
        {"php normal form", "{}", "php", "8.04", "{\n  \"php\": \"8.4\"\n}\n", ""},
        {"php none", "{}", "php", "none", "{\n  \"php\": false\n}\n", ""},
        {"php newest", "{}", "php", "newest", "{\n  \"php\": \"newest\"\n}\n", ""},
        {"php latest", "{}", "php", "latest", std::nullopt,
         "\"latest\" is not a version such as 8.4 or 8.4.27, nor none or newest"},
        {"php None", "{}", "php", "None", std::nullopt,
         "\"None\" is not a version such as 8.4 or 8.4.27, nor none or newest"},
        {"remove absent php", "{ \"node\" : \"22\" }", "php", std::nullopt, "{\n  \"node\": \"22\"\n}\n", ""},
        {"remove php", "{\"php\": \"8.4\", \"node\": \"22\"}", "php", std::nullopt, "{\n  \"node\": \"22\"\n}\n", ""},
        {"node newest", "{}", "node", "newest", std::nullopt, "\"newest\" is not a version such as 8.4 or 8.4.27"},
        {"python none", "{}", "python", "none", std::nullopt, "\"none\" is not a version such as 8.4 or 8.4.27"},
        {"python version", "{}", "python", "3.13", "{\n  \"python\": \"3.13\"\n}\n", ""},
        {"web nginx removes", "{\"web\": \"apache\"}", "web", "nginx", "{}\n", ""},
        {"web apache", "{}", "web", "apache", "{\n  \"web\": \"apache\"\n}\n", ""},
        {"web Apache", "{}", "web", "Apache", std::nullopt, "the web server is nginx or apache, not \"Apache\""},
        {"mariadb version", "{}", "mariadb", "11.4", "{\n  \"database\": \"mariadb-11.4\"\n}\n", ""},
        {"mariadb major", "{}", "mariadb", "11", "{\n  \"database\": \"mariadb-11\"\n}\n", ""},
        {"mariadb not a version", "{}", "mariadb", "mariadb-11.4", std::nullopt,
         "\"mariadb-11.4\" is not a version such as 11.4"},
        {"database whole value", "{}", "database", "mariadb-11.4", "{\n  \"database\": \"mariadb-11.4\"\n}\n", ""},
        {"database refused by the check", "{}", "database", "mysql-8.0", std::nullopt,
         "zephrakon.json: database \"mysql-8.0\" isn't available; use MariaDB, such as \"mariadb-11.4\""},
        {"error elsewhere refuses", "{\"root\": \"../x\"}", "php", "8.4", std::nullopt,
         "zephrakon.json: root must be a folder inside the project, such as \"public\" (letters, digits, _ - . and "
         "spaces)"},
        {"edit mends the file", "{\"php\": \"eight\"}", "php", "8.4", "{\n  \"php\": \"8.4\"\n}\n", ""},
        {"whitespace only", " \t\r\n", "node", "22", "{\n  \"node\": \"22\"\n}\n", ""},
        {"a list", "[]", "php", "8.4", std::nullopt, InvalidJson},
        {"broken json", "{\"php\": ", "php", "8.4", std::nullopt, InvalidJson},
        {"number overflow", "{\"x\": 1e999}", "php", "8.4", std::nullopt, InvalidJson},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Outcome outcome = setting(row.text, row.key_text, row.value);
        EXPECT_EQ(outcome.text, row.result);
        if (!row.result) {
            EXPECT_EQ(outcome.error, row.error);
        }
    }
}

TEST(ApplyProjectSetting, KeepsOrderUnknownMembersAndUtf8)
{
    // The input begins with a byte order mark, names node twice and writes é as an escape. The
    // result has no mark, one node at the place of the first, and é as plain UTF-8. The number
    // 2.50 comes out as 2.5, because numbers are parsed and written anew.
    const std::string text = "\xef\xbb\xbf{\"zeta\": {\"b\": [1, 2.50, {}]}, \"root\": \"public\", \"node\": \"20\", "
                             "\"title\": \"Caf\\u00e9 \xe2\x9c\x93\", \"node\": \"21\", \"empty\": []}";
    Outcome outcome = setting(text, "node", "22");
    ASSERT_TRUE(outcome.text) << outcome.error;
    EXPECT_EQ(*outcome.text,
              "{\n"
              "  \"zeta\": {\n"
              "    \"b\": [\n"
              "      1,\n"
              "      2.5,\n"
              "      {}\n"
              "    ]\n"
              "  },\n"
              "  \"root\": \"public\",\n"
              "  \"node\": \"22\",\n"
              "  \"title\": \"Caf\xc3\xa9 \xe2\x9c\x93\",\n"
              "  \"empty\": []\n"
              "}\n");

    // Feeds the first result back in: a member that isn't there yet goes to the end, after empty.
    Outcome added = setting(*outcome.text, "php", "8.3");
    ASSERT_TRUE(added.text) << added.error;
    EXPECT_TRUE(added.text->ends_with("  \"empty\": [],\n  \"php\": \"8.3\"\n}\n"));
}

// Counterpart of setting() for the PHP lists; both change lists go in together and give one
// result.
Outcome php_edit(const std::string& text, const ExtensionChanges& extensions, const PhpIniChanges& php_ini)
{
    Outcome outcome;
    outcome.text = test::kept(apply_project_php(text, extensions, php_ini), outcome.error);
    return outcome;
}

TEST(ApplyProjectPhp, ExtensionAndIniChanges)
{
    struct Row {
        const char* name;
        std::string text;
        // Each name maps to "on", "off" or no value, which drops the entry so that the PHP series'
        // setting applies.
        ExtensionChanges extensions;
        // No value removes that line from php_ini.
        PhpIniChanges php_ini;
        std::optional<std::string> result;
        std::string error;
    };
    // A changed extension loses its old entries, with or without the hyphen, and the new one goes
    // to the end: gd off turns [gd, zip] into [zip, -gd]. In the row with repeats, [gd, 5, -gd,
    // zip] becomes [5, zip, -gd], which is why the message names extensions[0] although the 5
    // began at index 1. A php.ini value keeps its place instead, and only new names are added at
    // the end. A list or object left empty is removed with its member. The changes themselves are
    // checked before the text is parsed.
    const std::vector<Row> rows = {
        {"drop and turn on",
         "{\"extensions\": [\"intl\", \"-exif\", \"gd\"]}",
         {{"exif", "on"}, {"gd", std::nullopt}},
         {},
         "{\n  \"extensions\": [\n    \"intl\",\n    \"exif\"\n  ]\n}\n",
         ""},
        {"all to default removes the member",
         "{\"php\": \"8.4\", \"extensions\": [\"intl\", \"-exif\", \"gd\"]}",
         {{"exif", std::nullopt}, {"gd", std::nullopt}, {"intl", std::nullopt}},
         {},
         "{\n  \"php\": \"8.4\"\n}\n",
         ""},
        {"repeats and other elements",
         "{\"extensions\": [\"gd\", 5, \"-gd\", \"zip\"]}",
         {{"gd", "off"}},
         {},
         std::nullopt,
         "zephrakon.json: extensions[0] must be an extension name such as \"intl\" (a-z, 0-9, _), or "
         "\"-exif\" to turn one off"},
        {"off goes to the end",
         "{\"extensions\": [\"gd\", \"zip\"], \"php\": \"8.4\"}",
         {{"gd", "off"}},
         {},
         "{\n  \"extensions\": [\n    \"zip\",\n    \"-gd\"\n  ],\n  \"php\": \"8.4\"\n}\n",
         ""},
        {"opcache", "{}", {{"opcache", "on"}}, {}, std::nullopt, "opcache is always on"},
        {"capital name", "{}", {{"Intl", "on"}}, {}, std::nullopt, "\"Intl\" isn't an extension name (a-z, 0-9, _)"},
        {"bad switch",
         "{}",
         {{"intl", "enabled"}},
         {},
         std::nullopt,
         "an extension is \"on\", \"off\" or null (the PHP series' setting), not \"enabled\""},
        {"checked before the file", "not json", {{"opcache", "off"}}, {}, std::nullopt, "opcache is always on"},
        {"extensions not a list",
         "{\"extensions\": \"gd\"}",
         {{"gd", "on"}},
         {},
         std::nullopt,
         "zephrakon.json's extensions isn't a list; fix it first (zeph check shows what's wrong)"},
        {"ini removed empties the member",
         "{\"php_ini\": {\"memory_limit\": \"1G\"}, \"node\": \"22\"}",
         {},
         {{"memory_limit", std::nullopt}},
         "{\n  \"node\": \"22\"\n}\n",
         ""},
        {"ini set keeps place",
         "{\"php_ini\": {\"upload_max_filesize\": \"8M\", \"memory_limit\": \"1G\"}}",
         {},
         {{"memory_limit", "2G"}, {"date.timezone", "UTC"}},
         "{\n  \"php_ini\": {\n    \"upload_max_filesize\": \"8M\",\n    \"memory_limit\": \"2G\",\n"
         "    \"date.timezone\": \"UTC\"\n  }\n}\n",
         ""},
        {"ini name refused",
         "{}",
         {},
         {{"extension", "gd"}},
         std::nullopt,
         "extensions are turned on and off in the extensions list, not as a php.ini value"},
        {"ini value refused",
         "{}",
         {},
         {{"memory_limit", "1G\n"}},
         std::nullopt,
         "memory_limit: the value must be one line, with no control characters"},
        {"php_ini not an object",
         "{\"php_ini\": []}",
         {},
         {{"memory_limit", "1G"}},
         std::nullopt,
         "zephrakon.json's php_ini isn't an object; fix it first (zeph check shows what's wrong)"},
        {"no changes still normalises", "{ \"b\":1,\"a\" : 2 }", {}, {}, "{\n  \"b\": 1,\n  \"a\": 2\n}\n", ""},
        {"no changes on a bad file",
         "{\"php\": true}",
         {},
         {},
         std::nullopt,
         "zephrakon.json: php can be false (no PHP), \"newest\" or a version such as \"8.2\", but not true"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Outcome outcome = php_edit(row.text, row.extensions, row.php_ini);
        EXPECT_EQ(outcome.text, row.result);
        if (!row.result) {
            EXPECT_EQ(outcome.error, row.error);
        }
    }
}

TEST(SetProjectSetting, WritesTheFileOrLeavesItAlone)
{
    test::TempFolder folder;
    std::string error;
    // The folder is still empty, so the edit starts from nothing and creates the file.
    ASSERT_TRUE(test::kept(set_project_setting(folder.path(), RuntimeKey::php, "php", "8.4"), error)) << error;
    EXPECT_EQ(test::read_text(folder / "zephrakon.json"), "{\n  \"php\": \"8.4\"\n}\n");

    // The unknown member custom must survive, and php must stay between its neighbours.
    folder.write("zephrakon.json", "{\"custom\": true, \"php\": \"8.3\", \"web\": \"apache\"}");
    ASSERT_TRUE(test::kept(set_project_setting(folder.path(), RuntimeKey::php, "php", "8.4.1"), error)) << error;
    EXPECT_EQ(test::read_text(folder / "zephrakon.json"),
              "{\n  \"custom\": true,\n  \"php\": \"8.4.1\",\n  \"web\": \"apache\"\n}\n");

    folder.write("zephrakon.json", "{\"php\": ");
    EXPECT_FALSE(test::kept(set_project_setting(folder.path(), RuntimeKey::php, "php", "8.4"), error));
    EXPECT_EQ(error, InvalidJson);
    // A refused edit leaves the broken text byte for byte, so the user can still repair it.
    EXPECT_EQ(test::read_text(folder / "zephrakon.json"), "{\"php\": ");
}

TEST(SetProjectPhp, WritesTheFile)
{
    test::TempFolder folder;
    folder.write("zephrakon.json", "{\"php\": \"8.4\"}");
    std::string error;
    // Both members are new, so they follow php, with extensions before php_ini.
    ASSERT_TRUE(test::kept(set_project_php(folder.path(), {{"intl", "on"}}, {{"memory_limit", "1G"}}), error)) << error;
    EXPECT_EQ(test::read_text(folder / "zephrakon.json"),
              "{\n  \"php\": \"8.4\",\n  \"extensions\": [\n    \"intl\"\n  ],\n  \"php_ini\": {\n"
              "    \"memory_limit\": \"1G\"\n  }\n}\n");
}

}  // namespace
}  // namespace zephrakon::core
