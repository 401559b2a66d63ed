/*
 * Covers the apache section of config.json: reading it into settings, writing it back, and
 * choosing the install it asks for. Reading never fails as a whole; it keeps the good parts and
 * reports the others as problems. Writing touches only the section's own two keys, and the choice
 * falls back to the newest install when the wanted one isn't there.
 */
#include "core/apache/apache_settings.h"

#include <gtest/gtest.h>

namespace zephrakon::core {
namespace {

using Texts = std::vector<std::string>;

// Takes JSON of any shape, so the tests can also pass a section, or a whole value, of the wrong
// type.
AppConfig with_other(const nlohmann::json& other)
{
    AppConfig config;
    config.other = other;
    return config;
}

// Null isn't treated alike everywhere: a null section or version counts as absent and reports
// nothing, while null modules are a problem. A bad member of modules costs only itself, so headers
// survives next to two that are left out. A key the reader doesn't know, here other, passes
// without a problem.
TEST(ApacheSettings, ReadLeavesMalformedPartsOut)
{
    const struct {
        const char* name;
        nlohmann::json other;
        std::optional<std::string> version;
        std::map<std::string, bool> modules;
        Texts problems;
    } rows[] = {
        {"no section", nlohmann::json::object(), std::nullopt, {}, {}},
        {"null section", {{"apache", nullptr}}, std::nullopt, {}, {}},
        {"array section",
         {{"apache", nlohmann::json::array()}},
         std::nullopt,
         {},
         {"config.json: apache must be an object such as {\"modules\": {\"expires\": true}}"}},
        {"both parts",
         {{"apache", {{"version", "2.4.69"}, {"modules", {{"expires", true}, {"status", false}}}, {"other", 1}}}},
         "2.4.69",
         {{"expires", true}, {"status", false}},
         {}},
        {"null version", {{"apache", {{"version", nullptr}}}}, std::nullopt, {}, {}},
        {"bad version",
         {{"apache", {{"version", "2.4.x"}}}},
         std::nullopt,
         {},
         {"config.json: apache version must be a version such as \"2.4.69\""}},
        {"null modules",
         {{"apache", {{"modules", nullptr}}}},
         std::nullopt,
         {},
         {"config.json: apache modules must be an object of true or false"}},
        {"bad members",
         {{"apache", {{"modules", {{"a b", true}, {"rewrite", "yes"}, {"headers", false}}}}}},
         std::nullopt,
         {{"headers", false}},
         {"config.json: apache modules a b is left out", "config.json: apache modules rewrite is left out"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // New for each row, so messages from one can't be counted in the next.
        Texts problems;
        const ApacheSettings settings = read_apache_settings(with_other(row.other), &problems);
        EXPECT_EQ(settings.version, row.version);
        EXPECT_EQ(settings.modules, row.modules);
        EXPECT_EQ(problems, row.problems);
    }
}

TEST(ApacheSettings, WriteKeepsOtherKeysAndDropsAnEmptySection)
{
    // The old module x must be gone afterwards: modules is replaced, not merged, while note isn't
    // one of the settings and stays.
    AppConfig config = with_other({{"web", {{"https", true}}}, {"apache", {{"modules", {{"x", true}}}, {"note", 1}}}});
    write_apache_settings(config, ApacheSettings{"2.4.69", {{"expires", false}}});
    EXPECT_EQ(config.other["apache"],
              (nlohmann::json{{"version", "2.4.69"}, {"modules", {{"expires", false}}}, {"note", 1}}));

    // With note removed and empty settings written, nothing is left in the section, so the section
    // goes too.
    config.other["apache"].erase("note");
    write_apache_settings(config, ApacheSettings{});
    EXPECT_FALSE(config.other.contains("apache"));
    EXPECT_TRUE(config.other.contains("web"));

    // An array can't hold the section under a key, so it gives way to a new object.
    AppConfig odd = with_other(nlohmann::json::array());
    write_apache_settings(odd, ApacheSettings{std::nullopt, {{"status", true}}});
    EXPECT_EQ(odd.other, (nlohmann::json{{"apache", {{"modules", {{"status", true}}}}}}));
}

TEST(ApacheSettings, ChosenVersionByExactTextElseTheNewest)
{
    const auto apache = [](const std::string& version) {
        InstalledRuntime runtime;
        runtime.name = "apache";
        runtime.version = version;
        runtime.folder = "/runtimes/apache/" + version;
        return runtime;
    };
    // Has the highest version number of all, so it would come out as the newest if the name
    // weren't checked.
    InstalledRuntime php = apache("8.4.1");
    php.name = "php";
    const std::vector<InstalledRuntime> installed = {apache("2.4.58"), php, apache("2.4.69"), apache("2.4.x")};

    // Newest first, whatever the order of the input; 2.4.x isn't a version and is left out.
    const std::vector<InstalledRuntime> versions = installed_apache_versions(installed);
    ASSERT_EQ(versions.size(), 2U);
    EXPECT_EQ(versions[0].version, "2.4.69");
    EXPECT_EQ(versions[1].version, "2.4.58");

    // The chosen text must equal an installed version: 2.4 doesn't select 2.4.58, and 2.4.1 isn't
    // installed, so both end at the newest, 2.4.69.
    const struct {
        const char* name;
        nlohmann::json other;
        std::string version;
    } rows[] = {
        {"none chosen", nlohmann::json::object(), "2.4.69"},
        {"chosen and installed", {{"apache", {{"version", "2.4.58"}}}}, "2.4.58"},
        {"no prefix match", {{"apache", {{"version", "2.4"}}}}, "2.4.69"},
        {"chosen but gone", {{"apache", {{"version", "2.4.1"}}}}, "2.4.69"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<InstalledRuntime> found = find_apache_install(installed, with_other(row.other));
        ASSERT_TRUE(found);
        EXPECT_EQ(found->version, row.version);
    }
    // The fallback needs at least one Apache; with only PHP installed there is no result.
    EXPECT_FALSE(find_apache_install({php}, AppConfig{}));
}

}  // namespace
}  // namespace zephrakon::core
