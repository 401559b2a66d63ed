/*
 * Follows PHP settings from the JSON configuration to the key that tells one set of settings from
 * another. Reading turns the php member into settings per series and reports what it drops;
 * storing writes one series back and tidies up empty members. The effective settings then combine
 * a series' settings, the custom ini text and a project's settings, and the key is built from that
 * result. The last test covers the custom.ini file on disk, where a file holding only the
 * generated header must count as no custom text.
 */
#include "core/php/php_settings.h"

#include <gtest/gtest.h>

#include "core/php/php_custom_ini.h"
#include "core/php/php_effective_settings.h"
#include "core/php/php_ini_settings.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

// Puts the parsed text into the member that the read and store functions work on. Malformed JSON
// makes parse throw, which fails the test that passed it.
AppConfig json_of(const char* text)
{
    AppConfig config;
    config.other = nlohmann::json::parse(text);
    return config;
}

TEST(ReadPhpSettings, LeavesOutWhatBreaksARuleWithOneWarningEach)
{
    // Both lists are compared in order, so a row fixes the sequence of the warnings as well as
    // their text.
    struct Row {
        const char* name;
        const char* config;
        std::vector<std::string> warnings;
        std::vector<std::string> series;
    };
    // The JSON object keeps its keys sorted, which decides two results. "08.5" comes before "8.5",
    // so it is the first key for series 8.5, and the later one is dropped without a warning. The
    // bad ini entries are reported as a, error_log, memory_limit although the text lists error_log
    // first. A bad member inside a series doesn't remove the series, but an entry that isn't an
    // object does.
    const Row rows[] = {
        {"no php member", R"({})", {}, {}},
        {"php null", R"({"php":null})", {}, {}},
        {"php an array", R"({"php":[]})", {"config.json: php must be an object such as {\"8.5\": {...}}"}, {}},
        {"a series of one number", R"({"php":{"8":{}}})", {"config.json: php 8 isn't a PHP series such as 8.5"}, {}},
        {"08.5 and 8.5: the first key counts",
         R"({"php":{"08.5":{"ini":{"a":"1"}},"8.5":{"ini":{"a":"2"}}}})",
         {},
         {"8.5"}},
        {"entry not an object", R"({"php":{"8.5":1}})", {"config.json: php 8.5 must be an object"}, {}},
        {"extensions not an object",
         R"({"php":{"8.5":{"extensions":[]}}})",
         {"config.json: php 8.5 extensions must be an object of true/false"},
         {"8.5"}},
        {"bad extension entries",
         R"({"php":{"8.5":{"extensions":{"Redis":true,"gd":1}}}})",
         {"config.json: php 8.5 extension Redis is left out", "config.json: php 8.5 extension gd is left out"},
         {"8.5"}},
        {"ini not an object",
         R"({"php":{"8.5":{"ini":"x"}}})",
         {"config.json: php 8.5 ini must be an object of text values"},
         {"8.5"}},
        {"bad ini entries",
         R"({"php":{"8.5":{"ini":{"error_log":"x","memory_limit":1,"a":"$x"}}}})",
         {"config.json: php 8.5 ini a is left out", "config.json: php 8.5 ini error_log is left out",
          "config.json: php 8.5 ini memory_limit is left out"},
         {"8.5"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> warnings;
        auto settings = read_php_settings(json_of(row.config), &warnings);
        EXPECT_EQ(warnings, row.warnings);
        std::vector<std::string> series;
        for (const auto& [name, value] : settings)
            series.push_back(name);
        EXPECT_EQ(series, row.series);
    }
    // The warnings pointer may be null when the caller doesn't want the texts.
    auto first_wins =
        read_php_settings(json_of(R"({"php":{"08.5":{"ini":{"a":"1"}},"8.5":{"ini":{"a":"2"}}}})"), nullptr);
    EXPECT_EQ(first_wins.at("8.5").ini.at("a"), "1");
    auto opcache =
        read_php_settings(json_of(R"({"php":{"8.5":{"extensions":{"opcache":false,"xdebug":true}}}})"), nullptr);
    // The opcache entry is dropped on reading, so a stored false can't turn it off, while xdebug
    // beside it is kept.
    EXPECT_EQ(opcache.at("8.5").extensions, (std::map<std::string, bool>{{"xdebug", true}}));
}

TEST(StorePhpSettings, ReplacesTheSeriesAndRemovesWhatEndsUpEmpty)
{
    // The key 8.5.3 belongs to series 8.5. Storing 8.5 must therefore remove it, or two keys would
    // describe the same series.
    AppConfig config = json_of(R"({"other":1,"php":{"8.5.3":{"ini":{"a":"1"}},"8.4":{"ini":{"b":"2"}}}})");
    PhpSeriesSettings settings;
    settings.extensions = {{"gd", false}};
    store_php_settings(config, "8.5", settings);
    // The stored settings replace the old ones as a whole and aren't merged: the ini value a is
    // gone because the new settings have no ini.
    EXPECT_EQ(config.other,
              json_of(R"({"other":1,"php":{"8.5":{"extensions":{"gd":false}},"8.4":{"ini":{"b":"2"}}}})").other);
    // Empty settings delete the series. Once the last series is gone the php member goes as well,
    // and the unrelated member stays.
    store_php_settings(config, "8.5", {});
    store_php_settings(config, "8.4", {});
    EXPECT_EQ(config.other, json_of(R"({"other":1})").other);
}

TEST(PhpSeries, FirstTwoNumbers)
{
    EXPECT_EQ(php_series("8.5.27"), "8.5");
    // Leading zeros are dropped from both numbers, so "08.05" and "8.5.27" end up as the same
    // series.
    EXPECT_EQ(php_series("08.05"), "8.5");
    EXPECT_EQ(php_series("8"), std::nullopt);
    EXPECT_EQ(php_series("newest"), std::nullopt);
}

TEST(PhpSettingsKey, NamesTheSettingsThatDifferFromTheDefaults)
{
    // With no series settings, custom text or project there is nothing to tell apart, and the key
    // is empty.
    PhpIniSettings defaults = effective_php_settings("8.5", nullptr, "", nullptr);
    EXPECT_EQ(php_settings_key(defaults), "");

    PhpSeriesSettings series;
    series.extensions = {{"xdebug", true}, {"redis", true}, {"opcache", false}};
    EXPECT_EQ(php_settings_key(effective_php_settings("8.5", &series, "", nullptr)), "+redis+xdebug");

    series.extensions["gd"] = false;
    std::string gd_off = php_settings_key(effective_php_settings("8.5", &series, "", nullptr));
    // Turning gd off adds a dash and eight more characters, while the readable list of added
    // extensions stays in front.
    ASSERT_EQ(gd_off.size(), std::string("+redis+xdebug-").size() + 8);
    EXPECT_TRUE(gd_off.starts_with("+redis+xdebug-"));
    // Setting gd to true gives the same key as not mentioning it, so the key follows the resulting
    // settings and not the way they were written.
    series.extensions["gd"] = true;
    EXPECT_EQ(php_settings_key(effective_php_settings("8.5", &series, "", nullptr)), "+redis+xdebug");

    ProjectSettings project;
    project.extensions = {"opcache", "redis"};
    project.extensions_off = {"opcache", "redis"};  // off wins within the project
    project.php_ini = {{"memory_limit", "1G"}, {"error_log", "/x"}};
    PhpIniSettings composed = effective_php_settings("8.5", nullptr, "x=1\n", &project);
    EXPECT_TRUE(composed.added_extensions.empty());
    // The project's error_log is left out here too, so a project can't get round the names refused
    // elsewhere.
    EXPECT_EQ(composed.project_ini, (std::map<std::string, std::string>{{"memory_limit", "1G"}}));
    // Only the custom ini text differs between the two calls, so that text must take part in the
    // key.
    EXPECT_NE(php_settings_key(composed), php_settings_key(effective_php_settings("8.5", nullptr, "x=2\n", &project)));
}

TEST(PhpSettingsKey, LongKeysBecomeAHashInNames)
{
    EXPECT_EQ(settings_key_name_part("+redis-0123abcd"), "+redis-0123abcd");
    // Twenty names add up to 390 characters: 18 for each prefix plus 30 digits. The name part
    // shrinks them to a tilde and 16 characters, the same ones for the same key.
    std::string many;
    for (int i = 0; i < 20; ++i)
        many += "+extension_number_" + std::to_string(i);
    std::string part = settings_key_name_part(many);
    EXPECT_EQ(part.size(), 17u);
    EXPECT_EQ(part[0], '~');
    EXPECT_EQ(part, settings_key_name_part(many));
    EXPECT_NE(part, settings_key_name_part(many + "+x"));
}

TEST(PhpCustomIni, HeaderAloneReadsAsEmpty)
{
    test::TempFolder data;
    std::string error;
    EXPECT_EQ(read_custom_ini(data.path(), "8.5"), "");
    ASSERT_TRUE(test::kept(ensure_php_custom_ini(data.path(), "8.5"), error)) << error;
    std::string header = test::read_text(data / "php/8.5/custom.ini");
    EXPECT_TRUE(header.starts_with("; Your own php.ini settings for PHP 8.5.\n"));
    EXPECT_TRUE(header.ends_with("PHP restarts by itself.\n\n"));
    // The file now exists, yet it reads as empty because nothing was added below the header. With
    // one more character the whole file is returned, header included.
    EXPECT_EQ(read_custom_ini(data.path(), "8.5"), "");
    data.write("php/8.5/custom.ini", header + "x");
    EXPECT_EQ(read_custom_ini(data.path(), "8.5"), header + "x");
    ASSERT_TRUE(test::kept(ensure_php_custom_ini(data.path(), "8.5"), error));  // an existing file is kept
    EXPECT_EQ(read_custom_ini(data.path(), "8.5"), header + "x");
}

}  // namespace
}  // namespace zephrakon::core
