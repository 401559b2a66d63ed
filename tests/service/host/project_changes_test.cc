#include "service/host/project_changes.h"

#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "core/encodings/text_paths.h"
#include "service/host/busy_guard.h"
#include "service/host/service.h"
#include "service/host/wiring/registry_wiring.h"
#include "service/projects/project_logs.h"
#include "tests/service/host/project_sides_test_fixture.h"
#include "tests/support/refusal_kept.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The shared fixture with three sites on the web front, and names held off it noted.
class ProjectChangesTest : public ProjectSidesTest {
protected:
    ProjectChangesTest()
    {
        sites_ = {"blog", "shop", "cafe"};
        service_.web_holds = std::make_unique<Holds>(*this);
    }

    void add(const std::string& name)
    {
        Refusal refusal;
        ASSERT_TRUE(test::kept(add_project(service_, folder(name), name), refusal)) << refusal.message;
        reloads_ = 0;
        reconciles_ = 0;
    }

    bool registered(const std::string& name)
    {
        Refusal refusal;
        return test::kept(service_.projects->project_folder(name), refusal).has_value();
    }

    fs::path site_log(const std::string& name) const { return site_log_path(temp_ / "data" / "web", name); }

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
        std::function<Result<ProjectStatus>()> change;
        std::string refused;  // the refusal's code, empty when the change is saved
    };
    const Row rows[] = {
        {"add", [&] { return add_project(service_, folder("shop"), "shop"); }, ""},
        {"set", [&] { return set_project(service_, "blog", true, std::nullopt); }, ""},
        {"use", [&] { return use_in_project(service_, "blog", "node", "20"); }, ""},
        {"set of an unknown project", [&] { return set_project(service_, "nope", true, std::nullopt); },
         "unknown_project"},
        {"a key that isn't a runtime", [&] { return use_in_project(service_, "blog", "colour", "red"); }, "bad_params"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        reloads_ = 0;
        reconciles_ = 0;
        Refusal refusal;
        const auto entry = test::kept(row.change(), refusal);
        EXPECT_EQ(refusal.code, row.refused);
        if (!row.refused.empty()) {
            EXPECT_FALSE(entry);
            EXPECT_EQ(reloads_ + reconciles_, 0);
            continue;
        }
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->site, (json{{"address", "https://" + entry->name + ".localhost"}, {"state", "off"}}));
        EXPECT_EQ(reloads_, 1);
        EXPECT_EQ(reconciles_, 1);
    }
}

TEST_F(ProjectChangesTest, ARemovalWithItsDatabaseNeedsTheDatabaseSideAndAFailedDropKeepsTheProject)
{
    add("blog");
    write_site_log("blog");
    Refusal refusal;
    {
        const BusyGuard renaming(service_, "blog");
        EXPECT_FALSE(test::kept(remove_project(service_, "blog", DatabaseChoice::drop), refusal));
        EXPECT_EQ(refusal.code, "busy");
        EXPECT_EQ(refusal.message, "blog is being renamed or removed just now; try again in a moment");
    }
    auto databases = std::move(service_.database_changes);
    EXPECT_FALSE(test::kept(remove_project(service_, "blog", DatabaseChoice::drop), refusal));
    EXPECT_EQ(refusal.code, "no_data_folder");
    EXPECT_TRUE(registered("blog"));
    EXPECT_EQ(reloads_ + reconciles_, 0);

    service_.database_changes = std::move(databases);
    drop_refusal_ = {"database_failed", "the database blog couldn't be deleted: ERROR 2013"};
    EXPECT_FALSE(test::kept(remove_project(service_, "blog", DatabaseChoice::drop), refusal));
    EXPECT_EQ(refusal.code, "database_failed");
    EXPECT_EQ(refusal.message, "the database blog couldn't be deleted: ERROR 2013");
    EXPECT_TRUE(registered("blog"));
    EXPECT_TRUE(fs::exists(site_log("blog")));
    EXPECT_TRUE(service_.busy_projects.empty());
    EXPECT_EQ(reloads_ + reconciles_, 0);

    drop_refusal_ = {};
    const auto removed = test::kept(remove_project(service_, "blog", DatabaseChoice::drop), refusal);
    ASSERT_TRUE(removed) << refusal.message;
    EXPECT_EQ(removed->path, folder("blog"));
    EXPECT_EQ(removed->database_dropped, true);
    EXPECT_EQ(dropped_, std::vector<std::string>{"blog"});
    EXPECT_FALSE(registered("blog"));
    EXPECT_FALSE(fs::exists(site_log("blog")));
    EXPECT_TRUE(service_.busy_projects.empty());
    EXPECT_EQ(reloads_, 1);
    EXPECT_EQ(reconciles_, 1);

    add("shop");
    const auto kept = test::kept(remove_project(service_, "shop", DatabaseChoice::keep), refusal);
    ASSERT_TRUE(kept) << refusal.message;
    EXPECT_EQ(kept->path, folder("shop"));
    EXPECT_FALSE(kept->database_dropped);
    EXPECT_EQ(dropped_.size(), 1u);
}

TEST_F(ProjectChangesTest, ARenameTakesTheLogsAlongAndKeepsAMovingFolderOffTheWeb)
{
    add("blog");
    write_site_log("blog");
    Refusal refusal;
    const auto renamed = test::kept(rename_project(service_, "blog", "shop", FolderChoice::keep), refusal);
    ASSERT_TRUE(renamed) << refusal.message;
    EXPECT_EQ(renamed->status.name, "shop");
    EXPECT_EQ(renamed->status.site.value("address", ""), "https://shop.localhost");
    EXPECT_EQ(renamed->old_name, "blog");
    EXPECT_FALSE(fs::exists(site_log("blog")));
    EXPECT_TRUE(fs::exists(site_log("shop")));
    EXPECT_TRUE(held_.empty());
    EXPECT_EQ(reloads_, 1);
    EXPECT_EQ(reconciles_, 1);

    ASSERT_TRUE(test::kept(rename_project(service_, "shop", "cafe", FolderChoice::rename), refusal)) << refusal.message;
    EXPECT_EQ(held_, std::vector<std::string>{"shop"});
    EXPECT_TRUE(fs::exists(temp_ / "sites" / "cafe"));
    EXPECT_TRUE(service_.busy_projects.empty());

    const BusyGuard removing(service_, "cafe");
    EXPECT_FALSE(test::kept(rename_project(service_, "cafe", "tea", FolderChoice::keep), refusal));
    EXPECT_EQ(refusal.code, "busy");
    EXPECT_TRUE(registered("cafe"));
}

}  // namespace
}  // namespace zephrakon::service
