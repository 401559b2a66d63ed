#include "service/host/project_changes.h"

#include <fstream>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "core/encodings/text_paths.h"
#include "core/settings/data_folder.h"
#include "service/host/busy_guard.h"
#include "service/host/dispatcher.h"
#include "service/host/requests/method_table.h"
#include "service/host/requests/project_answers.h"
#include "service/host/requests/project_requests.h"
#include "service/host/service.h"
#include "service/host/wiring/registry_wiring.h"
#include "service/projects/project_logs.h"
#include "tests/service/host/project_sides_test_fixture.h"
#include "tests/support/parsed_request.h"
#include "tests/support/refusal_kept.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The shared fixture with three sites on the web front, and names held off it noted.
class ProjectChangesTest : public ProjectSidesTest {
protected:
    // The names in sites_ are the ones the fixture's web front counts as served; a project that is
    // on gets its address from there. The holds object reports back to this fixture, which is how
    // held_ comes to be filled.
    ProjectChangesTest()
    {
        sites_ = {"blog", "shop", "cafe"};
        service_.web_holds = std::make_unique<Holds>(*this);
    }

    // Zeroes both counters at the end, so a test counts only what follows the addition. The
    // assertion inside ends just this helper, not the test that called it.
    void add(const std::string& name)
    {
        base::Refusal refusal;
        ASSERT_TRUE(test::kept(add_project_to_service(service_, folder(name), name), refusal)) << refusal.message;
        reloads_ = 0;
        reconciles_ = 0;
    }

    // Asks the registry itself and drops the refusal: an unknown name simply reads as false.
    bool registered(const std::string& name)
    {
        base::Refusal refusal;
        return test::kept(service_.projects->project_folder(name), refusal).has_value();
    }

    fs::path site_log(const std::string& name) const { return site_log_path(temp_ / "data" / "web", name); }

    // The folder has to be made first, because an ofstream doesn't create missing folders and
    // would write nothing.
    void write_site_log(const std::string& name) const
    {
        fs::create_directories(site_log(name).parent_path());
        std::ofstream(site_log(name)) << "a line\n";
    }
};

TEST_F(ProjectChangesTest, ASavedChangeReloadsTheWebOnceAndGetsItsSiteAndARefusedOneChangesNothing)
{
    add("blog");
    struct Row {
        const char* name;
        std::function<base::Result<ProjectStatus>()> change;
        std::string refused;  // the refusal's code, empty when the change is saved
    };
    // The rows share one project and run in order: the first switches blog on, so the second
    // changes a project that is already on. "nope" is never added, which is what makes the third
    // row an unknown project.
    const Row rows[] = {
        {"set", [&] { return set_project(service_, "blog", true, std::nullopt); }, ""},
        {"use", [&] { return use_in_project(service_, "blog", "node", "20"); }, ""},
        {"set of an unknown project", [&] { return set_project(service_, "nope", true, std::nullopt); },
         "unknown_project"},
        {"a key that isn't a runtime", [&] { return use_in_project(service_, "blog", "colour", "red"); }, "bad_params"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this the second saved change would read 2 reloads instead of 1.
        reloads_ = 0;
        reconciles_ = 0;
        base::Refusal refusal;
        const auto entry = test::kept(row.change(), refusal);
        EXPECT_EQ(refusal.code, row.refused);
        if (!row.refused.empty()) {
            EXPECT_FALSE(entry);
            EXPECT_EQ(reloads_ + reconciles_, 0);
            continue;
        }
        ASSERT_TRUE(entry);
        // The site's pool is the web front's own; it isn't copied onto the entry.
        EXPECT_EQ(project_status_json(*entry)["address"], "https://" + entry->name + ".localhost");
        // Being served and being in order are separate: this entry has its address and still
        // reports a problem.
        EXPECT_EQ(project_status_json(*entry)["state"], "problem");
        EXPECT_FALSE(project_status_json(*entry).contains("pool"));
        EXPECT_EQ(reloads_, 1);
        EXPECT_EQ(reconciles_, 1);
    }
}

// An added project is off: neither side has anything to do for it until it is switched on.
TEST_F(ProjectChangesTest, AnAddedProjectIsOffAndNeedsNoReloadNorReconcile)
{
    base::Refusal refusal;
    // Called directly and not through add(), which would zero the counters and hide a reload made
    // by the addition itself.
    const auto entry = test::kept(add_project_to_service(service_, folder("shop"), "shop"), refusal);
    ASSERT_TRUE(entry) << refusal.message;
    EXPECT_FALSE(entry->on);
    EXPECT_EQ(project_status_json(*entry)["state"], "off");
    // The constructor lists shop among the served sites, so it is the off state that keeps the
    // address out of the answer.
    EXPECT_FALSE(project_status_json(*entry).contains("address"));
    EXPECT_EQ(reloads_ + reconciles_, 0);
    EXPECT_TRUE(registered("shop"));
    ASSERT_TRUE(test::kept(set_project(service_, "shop", true, std::nullopt), refusal)) << refusal.message;
    EXPECT_EQ(reloads_, 1);
    EXPECT_EQ(reconciles_, 1);
}

TEST_F(ProjectChangesTest, ARemovalWithItsDatabaseNeedsTheDatabaseSideAndAFailedDropKeepsTheProject)
{
    add("blog");
    write_site_log("blog");
    base::Refusal refusal;
    {
        // Holds the name until the end of this block. The removal must be refused while another
        // change has it, and the guard must be gone before the removals below.
        const BusyGuard renaming(service_, "blog");
        EXPECT_FALSE(test::kept(remove_project_from_service(service_, "blog", DatabaseChoice::drop), refusal));
        EXPECT_EQ(refusal.code, "busy");
        EXPECT_EQ(refusal.message, "blog is being renamed or removed just now; try again in a moment");
    }
    // Without a database side the removal is refused before anything is asked of the registry.
    auto databases = std::move(service_.database_changes);
    // Goes through the dispatcher, so that drop_database is read from a real request and the
    // refusal is seen in the reply a client gets.
    const json reply = json::parse(
        dispatch_request(service_, method_table(),
                         test::parsed_request(1, "projects.remove", {{"name", "blog"}, {"drop_database", true}}))
            .reply);
    EXPECT_EQ(reply["error"]["code"], "no_data_folder");
    EXPECT_TRUE(registered("blog"));
    EXPECT_EQ(reloads_ + reconciles_, 0);

    service_.database_changes = std::move(databases);
    // Makes the fixture's drop fail. The code and message must reach the caller unchanged, and the
    // project, its log and both counters must be as they were: the drop comes before anything that
    // can't be taken back.
    drop_refusal_ = {"database_failed", "the database blog couldn't be deleted: ERROR 2013"};
    EXPECT_FALSE(test::kept(remove_project_from_service(service_, "blog", DatabaseChoice::drop), refusal));
    EXPECT_EQ(refusal.code, "database_failed");
    EXPECT_EQ(refusal.message, "the database blog couldn't be deleted: ERROR 2013");
    EXPECT_TRUE(registered("blog"));
    EXPECT_TRUE(fs::exists(site_log("blog")));
    // The name is released after a failure too; otherwise the second try below would be refused as
    // busy.
    EXPECT_TRUE(service_.busy_projects.empty());
    EXPECT_EQ(reloads_ + reconciles_, 0);

    drop_refusal_ = {};
    const auto removed = test::kept(remove_project_from_service(service_, "blog", DatabaseChoice::drop), refusal);
    ASSERT_TRUE(removed) << refusal.message;
    EXPECT_EQ(removed->path, folder("blog"));
    EXPECT_EQ(removed->database_dropped, true);
    // Exactly one entry, so neither the refused removals nor the failed drop was recorded as a
    // dropped database.
    EXPECT_EQ(dropped_, std::vector<std::string>{"blog"});
    EXPECT_FALSE(registered("blog"));
    EXPECT_FALSE(fs::exists(site_log("blog")));
    EXPECT_TRUE(service_.busy_projects.empty());
    EXPECT_EQ(reloads_, 1);
    EXPECT_EQ(reconciles_, 1);

    add("shop");
    const auto kept = test::kept(remove_project_from_service(service_, "shop", DatabaseChoice::keep), refusal);
    ASSERT_TRUE(kept) << refusal.message;
    EXPECT_EQ(kept->path, folder("shop"));
    EXPECT_FALSE(kept->database_dropped);
    // Still just blog's entry from before: keeping the database asked for no drop of shop's.
    EXPECT_EQ(dropped_.size(), 1u);
}

TEST_F(ProjectChangesTest, ARenameTakesTheLogsAlongAndKeepsAMovingFolderOffTheWeb)
{
    add("blog");
    write_site_log("blog");
    base::Refusal refusal;
    // Only the name changes here and the folder stays sites/blog, so nothing has to be held off
    // the web. The log is filed by project name and so moves from blog to shop.
    const auto renamed = test::kept(rename_project(service_, "blog", "shop", FolderChoice::keep), refusal);
    ASSERT_TRUE(renamed) << refusal.message;
    EXPECT_EQ(renamed->status.name, "shop");
    EXPECT_EQ(renamed->status.site.address, "https://shop.localhost");
    EXPECT_EQ(renamed->old_name, "blog");
    EXPECT_FALSE(fs::exists(site_log("blog")));
    EXPECT_TRUE(fs::exists(site_log("shop")));
    EXPECT_TRUE(held_.empty());
    // blog was off when it was renamed, yet a rename asks both sides once, unlike an addition.
    EXPECT_EQ(reloads_, 1);
    EXPECT_EQ(reconciles_, 1);

    ASSERT_TRUE(test::kept(rename_project(service_, "shop", "cafe", FolderChoice::rename), refusal)) << refusal.message;
    // The hold goes by the project's old name, shop, although the folder being moved is still
    // sites/blog after the first rename.
    EXPECT_EQ(held_, std::vector<std::string>{"shop"});
    // The path is spelled out because folder("cafe") would create the folder and make this check
    // pass by itself.
    EXPECT_TRUE(fs::exists(temp_ / "sites" / "cafe"));
    EXPECT_TRUE(service_.busy_projects.empty());

    // Lives to the end of the test, so the rename to tea meets a busy name and leaves cafe
    // registered.
    const BusyGuard removing(service_, "cafe");
    EXPECT_FALSE(test::kept(rename_project(service_, "cafe", "tea", FolderChoice::keep), refusal));
    EXPECT_EQ(refusal.code, "busy");
    EXPECT_TRUE(registered("cafe"));
}

// The projects list answers an unchanged poll from what it found before; each change below, made
// behind the service's back once everything had settled, shows in the very next answer.
class ProjectsListPollTest : public ProjectSidesTest {
protected:
    // Everything the list reads, last changed a minute ago.
    void settle() const
    {
        // Puts all file times well in the past, so that the next change gets a clearly different
        // one. Two writes in quick succession could otherwise carry the same time.
        const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(1);
        // Skipping denied folders matters after the row that takes away blog's permissions: the
        // walk for the next row would throw there.
        for (const auto& entry :
             fs::recursive_directory_iterator(temp_.path(), fs::directory_options::skip_permission_denied))
            fs::last_write_time(entry.path(), old);
        // The recursive walk yields what is inside the folder but not the folder itself.
        fs::last_write_time(temp_.path(), old);
    }
    // Returns parsed JSON, so two answers are compared by value. The refusal's message is read
    // only when the check fails, that is, when there is a refusal.
    json list()
    {
        std::string text;
        const std::optional<base::Refusal> refusal = projects_list_request(service_, json::object(), text);
        EXPECT_FALSE(refusal) << refusal->message;
        return json::parse(text);
    }
};

TEST_F(ProjectsListPollTest, AChangeShowsInTheNextPoll)
{
    base::Refusal refusal;
    // Each of these streams is a temporary that closes at the end of its statement, so the text is
    // on disk before the next step.
    std::ofstream(folder("blog") / "index.html") << "<p>blog</p>";
    std::ofstream(folder("blog") / "zephrakon.json") << R"({"php": "8.3"})";
    std::ofstream(folder("shop") / "index.html") << "<p>shop</p>";
    // cafe serves a folder two down from its own.
    std::ofstream(folder("cafe") / "zephrakon.json") << R"({"root": "web/public"})";
    fs::create_directories(folder("cafe") / "web" / "public");
    std::ofstream(folder("cafe") / "web" / "public" / "index.html") << "<p>cafe</p>";
    // blog goes in first, and the row that edits config.json by hand relies on it being
    // projects[0].
    ASSERT_TRUE(test::kept(add_project_to_service(service_, folder("blog"), "blog"), refusal)) << refusal.message;
    ASSERT_TRUE(test::kept(add_project_to_service(service_, folder("shop"), "shop"), refusal)) << refusal.message;
    ASSERT_TRUE(test::kept(add_project_to_service(service_, folder("cafe"), "cafe"), refusal)) << refusal.message;
    const fs::path data = temp_ / "data";
    const fs::path config = data / "config.json";
    struct Row {
        const char* name;
        std::function<void()> change;
        std::function<void(const json& blog, const json& shop, const json& cafe)> shows;
    };
    // The rows build on each other and can't be reordered freely. The file first asks for PHP 8.4,
    // then 8.4.2 is installed to meet it; blog is switched on before the front serves it, since an
    // off project shows no address; and each rename or lost permission is undone by the row after
    // it.
    const Row rows[] = {
        {"the project file edited", [&] { std::ofstream(folder("blog") / "zephrakon.json") << R"({"php": "8.4"})"; },
         [](const json& blog, const json&, const json&) { EXPECT_EQ(blog["wants"]["php"], "8.4"); }},
        {"a runtime installed",
         [&] {
             fs::create_directories(data / "runtimes" / "php" / "8.4.2");
             std::ofstream(data / "runtimes" / "php" / "8.4.2" / ".zephrakon-runtime.json")
                 << R"({"schema": 1, "name": "php", "version": "8.4.2", "platform": "linux-x64"})";
         },
         [](const json& blog, const json&, const json&) {
             // The wish for 8.4 is met by 8.4.2, so nothing is missing and the entry names the
             // full version.
             EXPECT_EQ(blog["missing"], json::array());
             EXPECT_EQ(blog["php"], "8.4.2");
         }},
        {"a PHP file added to a served folder", [&] { std::ofstream(folder("shop") / "index.php") << "<?php echo 1;"; },
         [](const json&, const json& shop, const json&) { EXPECT_FALSE(shop.contains("static")) << shop.dump(); }},
        {"config.json edited by hand",
         [&] {
             std::ifstream in(config);
             json settings = json::parse(in);
             // The file must be read in full by now: opening it for writing below empties it.
             in.close();
             settings["projects"][0]["on"] = true;
             std::ofstream(config) << settings.dump();
         },
         [](const json& blog, const json&, const json&) { EXPECT_EQ(blog["on"], true); }},
        {"the web front serving the site", [&] { sites_ = {"blog"}; },
         [](const json& blog, const json&, const json&) { EXPECT_EQ(blog["address"], "https://blog.localhost"); }},
        {"the project file removed", [&] { fs::remove(folder("blog") / "zephrakon.json"); },
         [](const json& blog, const json&, const json&) {
             EXPECT_FALSE(blog["wants"].contains("php")) << blog.dump();
         }},
        {"a folder above the projects renamed", [&] { fs::rename(temp_ / "sites", temp_ / "sites.moved"); },
         [&](const json& blog, const json&, const json&) {
             // Not folder("blog"), which would make it again.
             EXPECT_EQ(blog["problem"], "the folder " + (temp_ / "sites" / "blog").string() + " is missing");
         }},
        {"that folder renamed back", [&] { fs::rename(temp_ / "sites.moved", temp_ / "sites"); },
         [](const json& blog, const json&, const json&) { EXPECT_FALSE(blog.contains("problem")) << blog.dump(); }},
        {"a project folder made unreadable", [&] { fs::permissions(folder("blog"), fs::perms::none); },
         [](const json& blog, const json&, const json&) {
             // An earlier row already deleted the project file, so this problem comes from the
             // folder that can't be looked into. It needs a run as an ordinary user, as root
             // passes such permissions.
             EXPECT_EQ(blog["problem"], "zephrakon.json isn't a plain file");
         }},
        {"that folder made readable again", [&] { fs::permissions(folder("blog"), fs::perms::owner_all); },
         [](const json& blog, const json&, const json&) { EXPECT_FALSE(blog.contains("problem")) << blog.dump(); }},
        {"a served folder replaced",
         [&] {
             // The new folder is prepared beside the old one and swapped in by two renames. The
             // path web/public stays the same and cafe's own folder is untouched; only web and
             // what it holds differ.
             const fs::path web = folder("cafe") / "web";
             fs::create_directories(web / "public.new");
             std::ofstream(web / "public.new" / "index.php") << "<?php echo 1;";
             fs::rename(web / "public", web / "public.old");
             fs::rename(web / "public.new", web / "public");
         },
         [](const json&, const json&, const json& cafe) { EXPECT_FALSE(cafe.contains("static")) << cafe.dump(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        settle();
        const json before = list();
        // A second poll with nothing changed must give the same answer, so a difference after the
        // change can only come from the change.
        ASSERT_EQ(list(), before);
        row.change();
        // Asked once, with no waiting or retry: the first poll after the change has to show it.
        const json after = list();
        EXPECT_NE(after, before);
        // Keyed by name, so the checks don't depend on the order of the list.
        std::map<std::string, json> by_name;
        for (const json& one : after["projects"])
            by_name[one["name"]] = one;
        row.shows(by_name["blog"], by_name["shop"], by_name["cafe"]);
    }
}

}  // namespace
}  // namespace zephrakon::service
