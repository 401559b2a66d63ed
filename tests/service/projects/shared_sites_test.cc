/*
 * Drives changes to the shared sites' settings through the service and compares the answer with
 * config.json on disk. A change names just the fields it touches; the rest keep their stored
 * values. The www folder is checked, and the default one made, before anything is saved, so a
 * refusal must leave the file as it was. The fixture uses separate temporary folders for home and
 * data, since a www folder that overlaps the data folder is refused.
 */
#include "service/projects/shared_sites.h"

#include <gtest/gtest.h>

#include "core/encodings/text_paths.h"
#include "tests/support/environment_guard.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::TempFolder;

class SharedSitesTest : public ::testing::Test {
protected:
    // The default www folder is Zephrakon/www below HOME, so tests that switch shared sites on
    // without a dir would otherwise write into the real home.
    void SetUp() override { environment_.set("HOME", path_to_utf8(home_.path())); }

    void write_config(const json& config) { data_.write("config.json", config.dump()); }
    // Gives a JSON null when the file has no "shared" member.
    json stored_shared() { return json::parse(test::read_text(data_ / "config.json")).value("shared", json()); }

    // Puts the outcome into one text, "answered" or "code: message", so a test can check code and
    // message in one comparison.
    std::string set(const SharedSitesChanges& changes)
    {
        const auto result = service_.change(changes, false);
        return result ? "answered" : result.refusal().code + ": " + result.error();
    }

    TempFolder home_;
    TempFolder data_;
    test::EnvironmentGuard environment_;
    // The store is built from data_ and the service from the store, so this order has to stay.
    ConfigStore config_{data_.path()};
    SharedSites service_{config_};
};

TEST_F(SharedSitesTest, ChangesAreSavedAndAnsweredFromWhatWasSaved)
{
    write_config({{"shared", {{"note", "mine"}, {"php", "8.2"}}}});
    base::Refusal refusal;
    SharedSitesChanges changes;
    changes.on = true;
    // An optional inside an optional: leaving the field alone means no change, while setting it to
    // an empty inner value clears what is stored. Here the stored 8.2 has to go.
    changes.php = std::optional<std::string>();
    changes.web = WebServer::nginx;
    changes.database = DatabaseChoice{"mariadb", "11.4"};
    // The true asks for the list of www folders in the answer; with false, as at the end of this
    // test, folders stays unset.
    const auto result = test::kept(service_.change(changes, true), refusal);
    ASSERT_TRUE(result) << refusal.message;
    const fs::path www = home_ / "Zephrakon" / "www";
    EXPECT_TRUE(result->settings.on);
    EXPECT_EQ(result->settings.web, WebServer::nginx);
    EXPECT_FALSE(result->settings.php);
    ASSERT_TRUE(result->settings.database);
    EXPECT_EQ(database_choice_text(*result->settings.database), "mariadb-11.4");
    EXPECT_EQ(result->www, www);
    EXPECT_EQ(result->default_www, www);
    ASSERT_TRUE(result->folders);
    EXPECT_TRUE(result->folders->empty());
    // No dir was stored or given, so switching on made the default folder.
    EXPECT_TRUE(fs::is_directory(home_ / "Zephrakon" / "www"));
    EXPECT_EQ(stored_shared(), (json{{"note", "mine"}, {"on", true}, {"web", "nginx"}, {"database", "mariadb-11.4"}}));

    fs::create_directories(home_ / "sites");
    // Starts from an empty change again, so web isn't mentioned and must stay nginx below.
    changes = {};
    changes.database = std::optional<DatabaseChoice>();
    changes.dir = home_ / "sites";
    EXPECT_EQ(set(changes), "answered");
    EXPECT_EQ(stored_shared().value("dir", ""), path_to_utf8(home_ / "sites"));
    EXPECT_FALSE(stored_shared().contains("database"));
    EXPECT_EQ(stored_shared().value("web", ""), "nginx");
    changes = {};
    // Clearing the dir removes the member from the file instead of storing the default path.
    changes.dir = std::optional<fs::path>();
    EXPECT_EQ(set(changes), "answered");
    EXPECT_FALSE(stored_shared().contains("dir"));

    const auto read = test::kept(service_.settings(false), refusal);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->folders);
}

TEST_F(SharedSitesTest, AWwwFolderAtTheDataFolderIsRefusedAndNothingIsSaved)
{
    write_config({{"shared", {{"on", false}}}});
    // Kept as raw text, so that even a rewrite with the same meaning but another layout would be
    // noticed.
    const std::string saved = test::read_text(data_ / "config.json");
    fs::create_directories(data_ / "secrets");
    // Served to every local user, it would hand out the secrets and config.json.
    const std::string clash = "bad_params: the www folder can't be Zephrakon's data folder (" +
        path_to_utf8(data_.path()) + "), a folder that holds it or a folder inside it";
    const struct {
        const char* name;
        std::optional<bool> on;
        fs::path dir;
    } rows[] = {
        {"the data folder", std::nullopt, data_.path()},
        {"inside it, switched on", true, data_ / "secrets"},
        {"holding it", std::nullopt, data_.path().parent_path()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SharedSitesChanges changes;
        changes.on = row.on;
        changes.dir = row.dir;
        EXPECT_EQ(set(changes), clash);
    }
    EXPECT_EQ(test::read_text(data_ / "config.json"), saved);
    // The row that also switches shared sites on was refused before the default folder was made.
    EXPECT_FALSE(fs::exists(home_ / "Zephrakon" / "www"));

    // A stored member of the wrong type is refused with its own code, even though the change
    // itself is valid.
    write_config({{"shared", "on"}});
    SharedSitesChanges on;
    on.on = true;
    EXPECT_EQ(set(on),
              "config_unreadable: Zephrakon's settings for shared sites can't be used: \"shared\" must be an object");
}

TEST_F(SharedSitesTest, TheDefaultFolderThatCantBeMadeIsRefused)
{
    write_config(json::object());
    // A plain file now has the name of the parent folder, so Zephrakon/www can't be created below
    // it.
    home_.write("Zephrakon", "a file where the folder would go");
    SharedSitesChanges on;
    on.on = true;
    const std::string answer = set(on);
    // The text after the colon is the reason for the failure, so just the beginning is compared.
    EXPECT_TRUE(answer.starts_with("folder_unwritable: can't make " + path_to_utf8(home_ / "Zephrakon" / "www") + ": "))
        << answer;
    EXPECT_EQ(stored_shared(), nullptr);
}

}  // namespace
}  // namespace zephrakon::service
