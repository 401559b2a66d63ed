/*
 * Checks how a project's status, the project list and the answer to a rename are written as JSON.
 * The first test goes the whole way from a project, its site entry and the plan, through
 * project_status, to the JSON. The second fills in a ProjectStatus by hand to show what the web
 * front's values do to it, then reuses that status inside a list and a rename.
 */
#include "service/host/requests/project_answers.h"

#include <gtest/gtest.h>

namespace zephrakon::service {
using namespace core;

namespace {

// Leaves "on" and database_name at their defaults. The expected JSON therefore has "on" as false,
// and a database name made from the project's name, such as my_shop for my-shop.
Project project_named(const std::string& name)
{
    Project project;
    project.name = name;
    project.path = "/sites/" + name;
    project.keep_running = true;
    return project;
}

// The status of the project with this site entry, as the requests write it.
nlohmann::json status_json(const Project& project, const SiteEntry& entry, const SitePlan& plan)
{
    return project_status_json(project_status(project, entry, plan));
}

// The seven keys are name, path, on, keep_running, state, missing and database_name. The first
// check compares the whole object, so a further key for a bare entry would fail it.
TEST(ProjectStatusAnswer, AlwaysTheSevenKeysThenWhatTheEntryHas)
{
    SitePlan plan;
    SiteEntry missing;
    missing.state = SiteState::needs_download;
    missing.missing = {"php 8.4"};
    EXPECT_EQ(status_json(project_named("my-shop"), missing, plan), nlohmann::json::parse(R"({
        "name": "my-shop", "path": "/sites/my-shop", "on": false, "keep_running": true,
        "state": "needs_download", "missing": ["php 8.4"], "database_name": "my_shop"})"));

    // One pool and one app are added, so index 0 is valid in both lists for the entries below that
    // refer to them.
    PlanPool pool;
    pool.php_version = "8.4.1";
    plan.pools.push_back(pool);
    AppSpec app;
    app.kind = AppKind::python;
    app.runtime_version = "3.12.1";
    app.node_version = "22.1.0";
    plan.apps.push_back(app);
    ProjectSettings settings;
    // The wish is the series 8.4, while the pool runs 8.4.1. The answer keeps them apart: "php" is
    // the running version and "wants" holds what the settings ask for.
    settings.php = "8.4";
    settings.python = "3.12";
    settings.database = DatabaseChoice{"mariadb", "11.4"};
    settings.web = WebServer::apache;
    settings.extensions = {"intl"};
    // Extensions switched off share one list with those switched on, marked by a leading minus, so
    // xdebug is written as "-xdebug".
    settings.extensions_off = {"xdebug"};
    settings.php_ini = {{"memory_limit", "256M"}};

    SiteEntry ready;
    ready.state = SiteState::ready;
    ready.pool = 0;
    ready.apache = true;
    ready.database = settings.database;
    ready.settings = settings;
    Project shop = project_named("shop");
    // A name stored on the project wins over the one made from its name: the answer says legacy,
    // not shop.
    shop.database_name = "legacy";
    const auto served = status_json(shop, ready, plan);
    EXPECT_EQ(served["php"], "8.4.1");
    EXPECT_EQ(served["web"], "apache");
    EXPECT_EQ(served["database"], "mariadb-11.4");
    EXPECT_EQ(served["database_name"], "legacy");
    EXPECT_EQ(served["wants"], nlohmann::json::parse(R"({"web": "apache", "php": "8.4", "python": "3.12",
        "database": "mariadb-11.4", "extensions": ["intl", "-xdebug"], "php_ini": {"memory_limit": "256M"}})"));
    EXPECT_FALSE(served.contains("problem"));

    SiteEntry python;
    python.state = SiteState::ready;
    // This entry has an app but no pool and no settings, so it gets the python and node versions
    // from the plan, and neither "php" nor "wants".
    python.app = 0;
    const auto app_status = status_json(project_named("api"), python, plan);
    EXPECT_EQ(app_status["python"], "3.12.1");
    EXPECT_EQ(app_status["node"], "22.1.0");
    EXPECT_FALSE(app_status.contains("php"));
    EXPECT_FALSE(app_status.contains("wants"));

    SiteEntry quiet;
    quiet.state = SiteState::problem;
    quiet.problem = "the folder /sites/x is missing";
    quiet.static_files = true;
    quiet.php_files = true;
    ProjectSettings no_php;
    // Choosing no PHP is written as false in "wants", which differs from leaving the key out. The
    // web server was not set either and comes out as nginx.
    no_php.php_choice = PhpChoice::none;
    quiet.settings = no_php;
    const auto problem = status_json(project_named("x"), quiet, plan);
    EXPECT_EQ(problem["state"], "problem");
    EXPECT_EQ(problem["problem"], "the folder /sites/x is missing");
    EXPECT_EQ(problem["static"], true);
    EXPECT_EQ(problem["php_files"], true);
    EXPECT_EQ(problem["wants"], nlohmann::json::parse(R"({"web": "nginx", "php": false})"));
}

TEST(ProjectStatusAnswer, TheWebFrontsMembersLieOverTheStatus)
{
    ProjectStatus status;
    status.name = "shop";
    status.path = "/sites/shop";
    status.on = true;
    // The project's own state and missing list are set to differ from the site's, so the answer
    // shows which side won: "ready" replaces "needs_download".
    status.state = SiteState::needs_download;
    status.missing = {"php 8.4"};
    status.site.address = "https://shop.localhost";
    status.site.state = SiteState::ready;
    // An optional that holds an empty list is not the same as an empty optional. Because it is
    // set, it replaces ["php 8.4"] with [].
    status.site.missing = std::vector<std::string>{};
    EXPECT_EQ(project_status_json(status), nlohmann::json::parse(R"({
        "name": "shop", "path": "/sites/shop", "on": true, "keep_running": false, "state": "ready",
        "missing": [], "database_name": "", "address": "https://shop.localhost"})"));

    ProjectList list{{status}, std::nullopt};
    // An unset projects folder is written as null, so the key is there in both cases.
    EXPECT_EQ(project_list_json(list)["projects_dir"], nullptr);
    EXPECT_EQ(project_list_json(list)["projects"][0]["address"], "https://shop.localhost");
    list.projects_dir = "/home/me/Zephrakon/projects";
    EXPECT_EQ(project_list_json(list)["projects_dir"], "/home/me/Zephrakon/projects");

    // The new status keeps the plain keys and the former values get keys starting with old_, so
    // "name" is shop and "old_name" is blog.
    const ProjectRename renamed{status, "blog", "/sites/blog", "blog_db"};
    const auto answer = project_rename_json(renamed);
    EXPECT_EQ(answer["name"], "shop");
    EXPECT_EQ(answer["old_name"], "blog");
    EXPECT_EQ(answer["old_path"], "/sites/blog");
    EXPECT_EQ(answer["old_database_name"], "blog_db");
    EXPECT_EQ(answer["state"], "ready");
}

}  // namespace
}  // namespace zephrakon::service
