#include "service/host/wiring/project_hooks.h"

#include <gtest/gtest.h>

#include "core/protocol/keys.h"
#include "service/host/dispatcher.h"
#include "service/host/requests/method_table.h"
#include "service/host/requests/project_answers.h"
#include "service/host/service.h"
#include "service/host/wiring/backup_wiring.h"
#include "service/host/wiring/registry_wiring.h"
#include "service/host/wiring/template_wiring.h"
#include "tests/service/host/project_sides_test_fixture.h"
#include "tests/support/parsed_request.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The shared fixture: no sites on the web front, and each call counted.
class ProjectHooksTest : public ProjectSidesTest {
protected:
    // The registered entry of the project, or null.
    json entry(const std::string& name)
    {
        const auto list = service_.projects->projects_list();
        for (const auto& project : list->projects)
            if (project.name == name)
                return project_status_json(project);
        return nullptr;
    }
};

TEST_F(ProjectHooksTest, RegisterAddsTheProjectSwitchedOnAndTheFrontFollows)
{
    const auto name = register_project(service_, folder("shop"), "shop");
    ASSERT_TRUE(name) << name.error();
    ASSERT_EQ(*name, "shop");
    const json registered = entry("shop");
    ASSERT_TRUE(registered.is_object());
    EXPECT_EQ(registered[protocol::keys::On], true);
    EXPECT_GE(reloads_, 1);
    EXPECT_GE(reconciles_, 1);
}

TEST_F(ProjectHooksTest, RegisterWithoutANameTakesTheRegistrysName)
{
    const auto name = register_project(service_, folder("blog"), "");
    ASSERT_TRUE(name) << name.error();
    ASSERT_EQ(*name, "blog");
    EXPECT_EQ(entry("blog")[protocol::keys::On], true);
}

TEST_F(ProjectHooksTest, RegisterRefusalsLeaveTheRegistryAlone)
{
    const auto first = register_project(service_, folder("shop"), "shop");
    ASSERT_TRUE(first) << first.error();
    reloads_ = 0;

    struct Row {
        const char* name;
        fs::path folder;
        std::string project;
        std::string message;
    };
    const Row rows[] = {
        {"taken name", folder("other"), "shop", "there's already a project called shop"},
        {"bad name", folder("bad"), "Bad-Name", "the name may use only a-z, 0-9 and - (it becomes <name>.localhost)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto registered = register_project(service_, row.folder, row.project);
        ASSERT_FALSE(registered);
        EXPECT_EQ(registered.error(), row.message);
    }
    EXPECT_EQ(reloads_, 0);
    EXPECT_TRUE(entry("other").is_null());
}

// The jobs' services are made only with the registry and the database side their hooks reach, so
// no hook runs without them: the requests that would start a job say what is missing instead.
TEST(ProjectHooks, WithoutTheServicesTheirHooksReachNoJobStartsAndTheRequestsSayWhatIsMissing)
{
    const test::TempFolder temp;
    Service service;
    make_registry(service, temp.path());
    make_backups(service, temp.path());
    make_templates(service, temp.path());
    EXPECT_EQ(service.backups, nullptr);
    EXPECT_EQ(service.templates, nullptr);
    for (const char* method : {"backup.start", "backup.restore", "projects.from_backup", "projects.create"}) {
        SCOPED_TRACE(method);
        const json reply =
            json::parse(dispatch_request(service, method_table(), test::parsed_request(1, method)).reply);
        EXPECT_EQ(reply["error"]["code"], "no_data_folder");
        EXPECT_EQ(reply["error"]["message"],
                  "Zephrakon can't find a folder to keep its settings in (XDG_DATA_HOME or HOME)");
    }
}

}  // namespace

}  // namespace zephrakon::service
