/*
 * Checks the answers of the folder requests and what their clean-up leaves on disk. A table test
 * turns projects folder choices into JSON. The fixture then lays out logs, leftovers, protected
 * folders and a link with known sizes, and its tests call the handlers directly, comparing both
 * the JSON and the files. The last test goes through dispatch_request instead, since the refusal
 * without a data folder is given there, before a handler runs.
 */
#include "service/host/requests/folder_requests.h"

#include <chrono>

#include <gtest/gtest.h>

#include "core/encodings/text_paths.h"
#include "core/settings/config_file.h"
#include "service/host/requests/method_table.h"
#include "service/host/service.h"
#include "service/host/wiring/registry_wiring.h"
#include "tests/support/environment_guard.h"
#include "tests/support/parsed_request.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

TEST(ProjectsFolderAnswer, FoldersAsTextOrNull)
{
    const struct {
        const char* name;
        ProjectsFolderChoice choice;
        const char* expected;
    } rows[] = {
        {"the default",
         {"/home/u/Zephrakon/projects", "/home/u/Zephrakon/projects", false},
         R"({"projects_dir": "/home/u/Zephrakon/projects", "default_projects_dir": "/home/u/Zephrakon/projects",
             "custom": false})"},
        {"a choice",
         {"/work/sites", "/home/u/Zephrakon/projects", true},
         R"({"projects_dir": "/work/sites", "default_projects_dir": "/home/u/Zephrakon/projects", "custom": true})"},
        {"no home",
         {std::nullopt, std::nullopt, false},
         R"({"projects_dir": null, "default_projects_dir": null, "custom": false})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Both sides are compared as parsed JSON, so the spacing and the order of the names in the
        // expected text don't count.
        EXPECT_EQ(projects_folder_json(row.choice), json::parse(row.expected));
    }
}

// A service with the registry over a data folder whose log folders hold a registered project, the
// projects folder and the www folder, besides logs and leftovers of its own.
class FolderCleanRequests : public ::testing::Test {
protected:
    // The lengths of the contents matter: the tests expect exact byte counts, 5 for the logs and
    // 100 + 20 = 120 for the leftovers.
    FolderCleanRequests()
    {
        environment_.set("HOME", path_to_utf8(temp_.path()));
        // The one log the clean-up may take.
        temp_.write("data/web/logs/nginx-error.log.1", "12345");
        // Named like an old log but one folder deeper, where the clean-up doesn't look: it's
        // neither counted nor reported as skipped.
        temp_.write("data/web/logs/sites/shop.log.1", "deeper");
        temp_.write("data/web/apps/shop.log.1", "project file");
        temp_.write("data/cli/php/site.log.1", "www file");
        // The projects folder itself is named like an old log, so a matching name alone must not
        // be enough to remove it.
        temp_.write("data/web/logs/archive.log.1/old.log.1", "projects file");
        temp_.write("data/downloads/node.tar.gz.part", std::string(100, 'n'));
        temp_.write("data/runtimes/php/.removing-1/php", std::string(20, 'r'));
        temp_.write("outside/keep.log.1", "outside");
        // A link among the runtimes that leads out of the data folder; the file behind it must
        // survive.
        fs::create_directory_symlink(temp_ / "outside", data_ / "runtimes/node");
        AppConfig config;
        config.projects.push_back(Project{"shop", data_ / "web/apps", true, false, json::object(), ""});
        config.projects_dir = data_ / "web/logs/archive.log.1";
        config.other["shared"] = {{"dir", path_to_utf8(data_ / "cli/php")}};
        auto saved = save_config(config_path(data_), config);
        // An EXPECT, because the ASSERT macros return from the function and can't be used in a
        // constructor.
        EXPECT_TRUE(saved) << saved.error();
        make_registry(service_, data_);
        service_.data_folder = data_;
    }

    // Gives a refusal back as an object with its code and message, so a test compares an answer
    // and a refusal in the same way.
    json call(std::optional<base::Refusal> (*handler)(Service&, const json&, json&), const json& params)
    {
        json result = json::object();
        if (const auto refusal = handler(service_, params, result))
            return {{"code", refusal->code}, {"message", refusal->message}};
        return result;
    }

    test::TempFolder temp_;
    // Built from temp_, so it has to be declared after it; service_ comes last and is destroyed
    // before the folder goes.
    fs::path data_ = temp_ / "data";
    test::EnvironmentGuard environment_;
    Service service_;
};

TEST_F(FolderCleanRequests, LogsGoButNothingInsideAProtectedFolder)
{
    const json before = call(folders_get_request, json::object());
    // Just the 5 bytes of nginx-error.log.1: the files in the protected folders don't count as
    // logs that could be freed.
    EXPECT_EQ(before.at("logs_bytes"), 5);
    EXPECT_EQ(before.at("leftovers_bytes"), 120);
    EXPECT_EQ(before.at("installing"), false);
    EXPECT_EQ(before.at("data_complete"), true);
    EXPECT_EQ(before.at("data_dir"), path_to_utf8(data_));
    // The files laid out hold 164 bytes (5 + 6 + 12 + 8 + 13 + 100 + 20), and config.json adds a
    // length that isn't fixed here, so only a lower bound is checked.
    EXPECT_GT(before.at("data_bytes").get<std::int64_t>(), 150);

    const json cleaned = call(folders_clean_request, {{"what", "logs"}});
    // Each protected folder is reported once, with a sentence for people and an "inside" value for
    // programs. logs_bytes is 0 afterwards although protected logs remain.
    EXPECT_EQ(cleaned, json::parse(R"({"what": "logs", "freed": 5, "done": 1, "skipped": 3, "skipped_items": [
        {"path": "web/logs/archive.log.1", "why": "protected", "reason": "it's inside the projects folder",
         "inside": "projects"},
        {"path": "web/apps", "why": "protected", "reason": "it's inside project shop", "inside": "project:shop"},
        {"path": "cli/php", "why": "protected", "reason": "it's inside the www folder", "inside": "www"}],
        "logs_bytes": 0, "leftovers_bytes": 120, "installing": false})"));
    EXPECT_FALSE(fs::exists(data_ / "web/logs/nginx-error.log.1"));
    for (const char* kept : {"data/web/apps/shop.log.1", "data/cli/php/site.log.1",
                             "data/web/logs/archive.log.1/old.log.1", "data/web/logs/sites/shop.log.1"})
        EXPECT_TRUE(fs::exists(temp_ / kept)) << kept;
}

TEST_F(FolderCleanRequests, LeftoversGoLinksAreReportedAndTheirTargetsStay)
{
    const json cleaned = call(folders_clean_request, {{"what", "leftovers"}});
    // The .removing-1 folder counts as one item with its content, so done is 2 for 100 + 20 bytes.
    // The logs' 5 bytes stay, as each clean-up takes only its own kind.
    EXPECT_EQ(cleaned, json::parse(R"({"what": "leftovers", "freed": 120, "done": 2, "skipped": 1, "skipped_items": [
        {"path": "runtimes/node", "why": "link", "reason": "it's a link; Zephrakon doesn't follow links"}],
        "logs_bytes": 5, "leftovers_bytes": 0, "installing": false})"));
    EXPECT_FALSE(fs::exists(data_ / "downloads/node.tar.gz.part"));
    EXPECT_FALSE(fs::exists(data_ / "runtimes/php/.removing-1"));
    // Read by its own path and not through the link, this shows that the target was left alone.
    EXPECT_EQ(test::read_text(temp_ / "outside/keep.log.1"), "outside");

    const json refusal = json::parse(R"({"code": "bad_params", "message": "\"what\" is \"logs\" or \"leftovers\""})");
    EXPECT_EQ(call(folders_clean_request, {{"what", "all"}}), refusal);
    // A missing "what" is refused like an unknown one; there's no default that would delete
    // something.
    EXPECT_EQ(call(folders_clean_request, json::object()), refusal);
}

TEST(FolderRequests, WithoutADataFolderTheCleanUpIsRefused)
{
    Service service;
    const auto clean = test::parsed_request(3, "folders.clean", {{"what", "logs"}});
    // Compared as text, including the request's id 3. The raw string needs its x delimiter because
    // the message ends in a bracket followed by a quote, which would close a plain one.
    EXPECT_EQ(
        dispatch_request(service, method_table(), clean).reply,
        R"x({"error":{"code":"no_data_folder","message":"Zephrakon can't find a folder to keep its settings in (XDG_DATA_HOME or HOME)"},"id":3,"v":1})x");
}

}  // namespace
}  // namespace zephrakon::service
