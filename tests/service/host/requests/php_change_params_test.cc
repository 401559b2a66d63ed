/*
 * Feeds JSON params to two readers, one for a PHP series' settings and one for a project's PHP
 * settings, and checks either the changes or the exact refusal. The series rows go through
 * series_outcome, which turns both results into one text, so a single comparison covers success
 * and failure. The project rows look at the kept changes and the refusal directly. Many rows hold
 * two faults at once, so the tests also pin down which fault is reported first.
 */
#include "service/host/requests/php_change_params.h"

#include <gtest/gtest.h>

#include "tests/service/host/requests/params_table.h"
#include "tests/support/refusal_kept.h"

namespace zephrakon::service {
using namespace core;

namespace {

using nlohmann::json;

// What the reader gives for these params: the refusal, or the changes written out.
std::string series_outcome(const json& params)
{
    return test::changes_outcome(params, read_php_series_changes, [](json& written, const auto& changes) {
        // A part without members writes nothing, because the key is created inside the loop over
        // the members. That is why params of {} and params with two nulls both come out as "{}".
        test::write_optional_members(written, "extensions", changes.extensions);
        test::write_optional_members(written, "ini", changes.ini);
    });
}

TEST(PhpSeriesChangeParams, MembersAreCheckedInNameOrderExtensionsFirst)
{
    // nlohmann's default object keeps its keys sorted, so the order in which a row is written
    // doesn't matter. In "first name decides", zip is written first, but bcmath sorts before it
    // and is the one refused. The "both forms" row shows that the shape of ini is checked before
    // the bad name "Intl" inside extensions.
    const test::ParamsRow rows[] = {
        {"nothing", json::object(), "{}"},
        {"nulls", {{"extensions", nullptr}, {"ini", nullptr}}, "{}"},
        {"switches and values",
         {{"extensions", {{"intl", false}, {"bcmath", nullptr}}}, {"ini", {{"memory_limit", "1G"}}}},
         R"({"extensions":{"bcmath":null,"intl":false},"ini":{"memory_limit":"1G"}})"},
        {"opcache", {{"extensions", {{"opcache", true}}}}, "bad_params: opcache is always on"},
        {"capital", {{"extensions", {{"Intl", true}}}}, "bad_params: \"Intl\" isn't an extension name (a-z, 0-9, _)"},
        {"text value", {{"extensions", {{"intl", "on"}}}}, "bad_params: extension intl is true, false or null"},
        {"number", {{"ini", {{"memory_limit", 512}}}}, "bad_params: memory_limit is text, or null for the default"},
        {"bad value", {{"ini", {{"memory_limit", "1$"}}}}, "bad_params: memory_limit: the value can't contain $"},
        {"first name decides",
         {{"extensions", {{"zip", 1}, {"bcmath", 1}}}},
         "bad_params: extension bcmath is true, false or null"},
        {"extensions first",
         {{"extensions", {{"zip", 1}}}, {"ini", {{"a", 1}}}},
         "bad_params: extension zip is true, false or null"},
        {"not objects", {{"extensions", "x"}}, "bad_params: extensions is an object such as {\"bcmath\": true}"},
        {"ini not an object",
         {{"ini", json::array()}},
         "bad_params: ini is an object such as {\"memory_limit\": \"1G\"}"},
        {"both forms before any member",
         {{"extensions", {{"Intl", true}}}, {"ini", 5}},
         "bad_params: ini is an object such as {\"memory_limit\": \"1G\"}"},
    };
    test::expect_outcomes(rows, series_outcome);
}

TEST(ProjectPhpChangeParams, EachPartIsAnObjectOfTextOrNull)
{
    base::Refusal refusal;
    // The same refusal object is filled here and by each refused row below, so a message must be
    // checked before the next call.
    const auto changes = test::kept(
        read_project_php_changes({{"extensions", {{"intl", "off"}, {"gd", nullptr}}}, {"ini", nullptr}}), refusal);
    ASSERT_TRUE(changes) << refusal.message;
    // Here "off" stays text and null becomes an empty optional, unlike the series reader, which
    // takes booleans and refuses text for an extension.
    EXPECT_EQ(changes->extensions, (ExtensionChanges{{"gd", std::nullopt}, {"intl", "off"}}));
    EXPECT_TRUE(changes->ini.empty());

    const struct {
        const char* name;
        json params;
        const char* expected;
    } refused[] = {
        {"ini number", {{"ini", {{"memory_limit", 5}}}}, "ini memory_limit is text, or null for the series' setting"},
        {"extensions text", {{"extensions", "on"}}, "extensions must be an object"},
        {"extensions before ini",
         {{"extensions", {{"intl", true}}}, {"ini", "x"}},
         "extensions intl is text, or null for the series' setting"},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(test::kept(read_project_php_changes(row.params), refusal));
        EXPECT_EQ(refusal.code, "bad_params");
        EXPECT_EQ(refusal.message, row.expected);
    }
}

}  // namespace
}  // namespace zephrakon::service
