/*
 * Runs the PHP settings service on a temporary data folder that holds a made-up PHP 8.5.1 build,
 * and checks its answers together with the files it leaves behind. Tests put a config.json or a
 * project's file in place where they need one, call the service and compare the answer, or the
 * refusal that test::kept hands over when there is none. Series 8.5 plays the installed PHP and
 * 8.4 one without a build. Changes are judged by reading the stored files again, so a right answer
 * with a wrong file still fails.
 */
#include <gtest/gtest.h>

#include "core/encodings/text_paths.h"
#include "service/projects/php_settings_service.h"
#include "tests/support/debian_runtimes.h"
#include "tests/support/environment_guard.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::TempFolder;

// A data folder with a PHP 8.5 build whose ext folder lacks gd and has exif, opcache and the
// always-loaded pdo, mysqlnd and xml (as Debian's has), and the registry over it.
class PhpSeriesSettingsTest : public ::testing::Test {
protected:
    // The fixture's members exist before SetUp runs, so the service is built over an empty data
    // folder and has to find the build when a test first calls it. HOME points at a temporary
    // folder to keep the user's own out of the tests.
    void SetUp() override
    {
        environment_.set("HOME", path_to_utf8(home_.path()));
        build_ = data_ / "runtimes" / "php" / "8.5.1";
        test::write_runtime_marker(build_, "php", "8.5.1");
        // gd is left out so that one extension that is on by default has no file to load. The .so
        // files are empty: their names are what the tests rely on.
        for (const char* name : {"curl", "fileinfo", "intl", "mbstring", "mysqli", "openssl", "pdo_mysql", "pdo_sqlite",
                                 "sodium", "zip", "exif", "opcache", "pdo", "mysqlnd", "xml"})
            data_.write(std::string("runtimes/php/8.5.1/ext/") + name + ".so", "");
    }

    void write_config(const json& config) { data_.write("config.json", config.dump()); }
    // A config without a php member gives a null json here, which the comparison with nullptr
    // counts on; a file that isn't valid JSON throws.
    json stored_php() { return json::parse(test::read_text(data_ / "config.json")).value("php", json()); }

    template <typename Answer>
    static std::string refusal_of(const std::optional<Answer>& result, const base::Refusal& refusal)
    {
        // refusal comes in by reference because callers fill it in the argument beside it: both
        // arguments are evaluated, in whichever order, before this body reads the code and
        // message.
        return result ? "answered" : refusal.code + ": " + refusal.message;
    }

    TempFolder home_;
    TempFolder data_;
    test::EnvironmentGuard environment_;
    fs::path build_;
    // Members are built in the order they are declared: config_ needs data_, and service_ needs
    // config_.
    ConfigStore config_{data_.path()};
    PhpSettingsService service_{config_};
};

TEST_F(PhpSeriesSettingsTest, SeriesAreTwoNumbers)
{
    // The second text is the normal form, and an empty one means a refusal: "08.5" loses its
    // leading zero, while "8" has too few numbers and "8.5.1" too many.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"08.5", "8.5"}, {"8", ""}, {"8.5.1", ""}, {"", ""}, {"eight", ""},
    };
    for (const auto& [text, normal] : rows) {
        SCOPED_TRACE(text);
        base::Refusal refusal;
        const auto series = test::kept(PhpSettingsService::check_series(text), refusal);
        EXPECT_EQ(series.value_or(""), normal);
        if (!series) {
            EXPECT_EQ(refusal.code, "bad_params");
            EXPECT_EQ(refusal.message, "\"" + text + "\" isn't a PHP series such as 8.5");
        }
    }
}

TEST_F(PhpSeriesSettingsTest, ViewOfASeriesWithoutABuildHasTheDefaultsFixed)
{
    // intl is stored as off, yet the view below still shows it on: without a build the defaults
    // stand, whatever the config says of the extension.
    write_config({{"php", {{"8.4", {{"extensions", {{"intl", false}}}}}}}});
    base::Refusal refusal;
    const auto view = test::kept(service_.view("8.4"), refusal);
    ASSERT_TRUE(view) << refusal.message;
    EXPECT_EQ(view->series, "8.4");
    EXPECT_FALSE(view->version);
    ASSERT_EQ(view->extensions.size(), 11u);
    EXPECT_EQ(view->extensions[0], (PhpExtensionEntry{"curl", true, true, false}));
    EXPECT_EQ(view->extensions[3], (PhpExtensionEntry{"intl", true, true, false}));
    EXPECT_TRUE(view->used_by.empty());
    EXPECT_FALSE(view->known_ini);
    EXPECT_EQ(view->ini.at("memory_limit"), "512M");
    EXPECT_EQ(view->custom_ini, data_ / "php" / "8.4" / "custom.ini");
    EXPECT_FALSE(view->custom_ini_exists);
}

TEST_F(PhpSeriesSettingsTest, ViewOfAnInstalledSeriesMarksWhatTheBuildLacks)
{
    data_.write("shop/index.php", "");
    // shop is off and its folder has no zephrakon.json, and "bad" is no series: neither may stop
    // the view from answering.
    write_config({{"projects", {{{"name", "shop"}, {"path", path_to_utf8(data_ / "shop")}, {"on", false}}}},
                  {"shared", {{"on", true}, {"php", "8.5"}}},
                  {"php",
                   {{"8.5", {{"extensions", {{"bcmath", true}, {"pdo", true}}}, {"ini", {{"memory_limit", "1G"}}}}},
                    {"bad", 1}}}});
    base::Refusal refusal;
    const auto view = test::kept(service_.view("8.5"), refusal);
    ASSERT_TRUE(view) << refusal.message;
    EXPECT_EQ(view->version, "8.5.1");
    const std::vector<PhpExtensionEntry>& extensions = view->extensions;
    // Thirteen is the 11 entries that the view of 8.4 has too, then bcmath from the config and
    // exif from the ext folder.
    ASSERT_EQ(extensions.size(), 13u);
    // The flags after the name are on, on by default and missing from the build: gd is a default
    // without a file, bcmath was switched on in the config and has no file either, and exif has a
    // file but is neither a default nor switched on.
    EXPECT_EQ(extensions[2], (PhpExtensionEntry{"gd", true, true, true}));
    EXPECT_EQ(extensions[11], (PhpExtensionEntry{"bcmath", true, false, true}));
    EXPECT_EQ(extensions[12], (PhpExtensionEntry{"exif", false, false, false}));
    for (const PhpExtensionEntry& entry : extensions)  // always loaded, so never offered as a switch
        EXPECT_TRUE(entry.name != "pdo" && entry.name != "mysqlnd" && entry.name != "xml") << entry.name;
    EXPECT_EQ(view->ini.at("memory_limit"), "1G");
    EXPECT_EQ(view->changed, (std::map<std::string, std::string>{{"memory_limit", "1G"}}));
    // A project that is switched off still counts as a user, and the config's shared member shows
    // up as _shared.
    EXPECT_EQ(view->used_by, (std::set<std::string>{"_shared", "shop"}));
    EXPECT_FALSE(view->problems.empty());
    EXPECT_FALSE(view->known_ini);  // this build has no php program to ask

    // The failed probe is remembered: no second try while the service runs.
    ASSERT_EQ(service_.probes().failed.size(), 1u);
    EXPECT_TRUE(test::kept(service_.view("8.5"), refusal));
    EXPECT_EQ(service_.probes().failed.size(), 1u);
}

TEST_F(PhpSeriesSettingsTest, ChangesAreStoredAsDifferencesFromTheDefaults)
{
    write_config(json::object());
    base::Refusal refusal;
    const auto set = [&](const PhpSeriesChanges& changes) {
        return refusal_of(test::kept(service_.change("8.5", changes), refusal), refusal);
    };
    // An extension maps to on, off or nothing, and nothing drops the stored choice.
    EXPECT_EQ(set({{{"intl", false}, {"bcmath", true}}, {}}), "answered");
    EXPECT_EQ(stored_php(), json::parse(R"({"8.5": {"extensions": {"bcmath": true, "intl": false}}})"));
    // intl goes back to its default and bcmath loses its choice, so the whole extensions object
    // disappears and just the ini value is left.
    EXPECT_EQ(set({{{"intl", true}, {"bcmath", std::nullopt}}, {{"memory_limit", "1G"}}}), "answered");
    EXPECT_EQ(stored_php(), json::parse(R"({"8.5": {"ini": {"memory_limit": "1G"}}})"));
    EXPECT_EQ(set({{}, {{"memory_limit", std::nullopt}}}), "answered");
    // The last difference is gone, so the php member goes with it instead of staying as an empty
    // object.
    EXPECT_EQ(stored_php(), nullptr);

    // Taken before the refused change, to show that it leaves the file as it was.
    const std::string saved = test::read_text(data_ / "config.json");
    EXPECT_EQ(refusal_of(test::kept(service_.change("8", {{{"intl", false}}, {}}), refusal), refusal),
              "bad_params: \"8\" isn't a PHP series such as 8.5");
    EXPECT_EQ(test::read_text(data_ / "config.json"), saved);
    data_.write("config.json", "{");
    // The first 18 characters are the code and its colon; the rest of the message isn't compared.
    EXPECT_EQ(set({}).substr(0, 18), "config_unreadable:");
}

TEST_F(PhpSeriesSettingsTest, TheFinalPhpIniIsRewrittenAndLeftReadOnly)
{
    write_config(json::object());
    base::Refusal refusal;
    // The second run meets the read-only file that the first one left, so the service must be able
    // to replace it and not just create it.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const auto file = test::kept(service_.final_php_ini("8.5"), refusal);
        ASSERT_TRUE(file) << refusal.message;
        EXPECT_EQ(*file, data_ / "php" / "8.5" / "final-php.ini");
        EXPECT_TRUE(test::read_text(*file).starts_with("; What PHP 8.5.1 uses for shared sites"));
        EXPECT_EQ(fs::status(*file).permissions() & fs::perms::owner_write, fs::perms::none);
    }
    EXPECT_FALSE(test::kept(service_.final_php_ini("8.4"), refusal));
    EXPECT_EQ(refusal.code, "not_installed");
    EXPECT_EQ(refusal.message, "PHP 8.4 isn't installed");
}

TEST_F(PhpSeriesSettingsTest, CustomIniIsMadeOnceAndThenLeftToTheUser)
{
    base::Refusal refusal;
    // "08.5" is brought to 8.5 before the path is made, so both spellings lead to one folder.
    const auto first = test::kept(service_.custom_ini_for_edit("08.5"), refusal);
    ASSERT_TRUE(first) << refusal.message;
    EXPECT_EQ(*first, data_ / "php" / "8.5" / "custom.ini");
    EXPECT_TRUE(test::read_text(*first).starts_with("; "));
    // Plays the user's edit; the next call must return the same path and keep this text.
    data_.write("php/8.5/custom.ini", "memory_limit = 2G\n");
    EXPECT_EQ(test::kept(service_.custom_ini_for_edit("8.5"), refusal), first);
    EXPECT_EQ(test::read_text(*first), "memory_limit = 2G\n");
}

TEST_F(PhpSeriesSettingsTest, ProjectChangesGoIntoItsProjectFile)
{
    data_.write("shop/zephrakon.json", "{\n  \"php\": \"8.5\"\n}\n");
    write_config({{"projects", {{{"name", "shop"}, {"path", path_to_utf8(data_ / "shop")}}}}});
    base::Refusal refusal;
    const auto entry = test::kept(service_.change_project("shop", {{{"intl", "off"}}, {}}), refusal);
    ASSERT_TRUE(entry) << refusal.message;
    EXPECT_EQ(entry->name, "shop");
    const std::string changed = test::read_text(data_ / "shop" / "zephrakon.json");
    // An extension that is switched off is written in the project's file with a minus before its
    // name.
    EXPECT_NE(changed.find("-intl"), std::string::npos) << changed;

    EXPECT_EQ(refusal_of(test::kept(service_.change_project("blog", {}), refusal), refusal),
              "unknown_project: there's no project called blog");
    EXPECT_EQ(refusal_of(test::kept(service_.change_project("shop", {{{"intl", "maybe"}}, {}}), refusal), refusal)
                  .substr(0, 15),
              "config_refused:");
    // Covers both refusals above: the file still holds what the one accepted change wrote.
    EXPECT_EQ(test::read_text(data_ / "shop" / "zephrakon.json"), changed);
}

}  // namespace
}  // namespace zephrakon::service
