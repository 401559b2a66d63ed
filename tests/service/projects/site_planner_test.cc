/*
 * Checks how projects, installed runtimes and the shared settings become one plan of sites, PHP
 * pools and apps, and how ports are then given out. The fixture collects projects and their
 * settings texts; plan() passes them with a loader to plan_site_entries. Entries refer to their
 * pool and app by index into the plan's own lists, so sites with the same PHP setup share a pool.
 * Ports come in a second step, pools before apps, because an app must stay off the ports the pools
 * hold.
 */
#include "service/projects/site_planner.h"

#include <map>

#include <gtest/gtest.h>

#include "core/encodings/text_paths.h"
#include "core/projects/project_settings_check.h"
#include "service/projects/plan_ports.h"
#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// The folder is base/name/version with the variant joined on, so php 8.2.30 nts gets
// php/8.2.30nts. Just the path is built; nothing is created on disk.
InstalledRuntime runtime(const fs::path& base, std::string name, std::string version, std::string variant = "")
{
    InstalledRuntime installed;
    installed.name = std::move(name);
    installed.version = std::move(version);
    installed.variant = std::move(variant);
    installed.folder = base / installed.name / (installed.version + installed.variant);
    return installed;
}

// Several projects of every kind on one set of installed runtimes.
class SitePlannerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        environment_.set("HOME", path_to_utf8(home_.path()));
        const fs::path runtimes = runtimes_.path();
        // The choice of PHP builds matters to the tests: 8.2.27 has no variant, 8.2.30 is nts, and
        // 8.3.14 exists only as ts, which the plans below don't use.
        installed_ = {
            runtime(runtimes, "apache", "2.4.62"),     runtime(runtimes, "mariadb", "11.4.2"),
            runtime(runtimes, "node", "22.11.0"),      runtime(runtimes, "php", "8.2.27"),
            runtime(runtimes, "php", "8.2.30", "nts"), runtime(runtimes, "php", "8.3.14", "ts"),
            runtime(runtimes, "phpmyadmin", "5.2.1"),  runtime(runtimes, "python", "3.12.7"),
        };
    }

    // A project folder with these files; `settings` becomes its zephrakon.json unless empty.
    void add(const std::string& name, std::string settings, std::vector<std::string> files = {}, bool on = true)
    {
        const fs::path folder = projects_ / name;
        fs::create_directories(folder);
        // The files hold just an "x", so it is their names that decide a site's kind.
        for (const std::string& file : files)
            projects_.write(name + "/" + file, "x");
        Project project;
        project.name = name;
        project.path = folder;
        project.on = on;
        config_.projects.push_back(project);
        // Settings are kept here by project name and never written to the folder; the loader in
        // plan() looks them up.
        settings_[name] = std::move(settings);
    }

    // Plans the current state of the fixture. A test may change config_ and call it again to get a
    // fresh plan, without the ports of an earlier one.
    SitePlan plan()
    {
        const auto loader = [this](const Project& project) {
            const std::string& text = settings_.at(project.name);
            // An empty text stands for a project without settings and gives the defaults; it isn't
            // run through the check, which other texts go through.
            if (text.empty()) {
                ConfigResult defaults;
                defaults.settings = ProjectSettings{};
                return defaults;
            }
            return check_project_settings(text);
        };
        return plan_site_entries(config_, loader, installed_);
    }

    // The reference points into the plan passed in, so that plan has to outlive it. An unknown
    // name throws, which GoogleTest reports as a failure of the test.
    const SiteEntry& entry(const SitePlan& plan, const std::string& name)
    {
        for (const SiteEntry& site : plan.entries) {
            if (site.name == name)
                return site;
        }
        throw std::runtime_error("no entry " + name);
    }

    // The entry holds an index into plan.pools; at() throws if it lies outside the list.
    std::string pool_of(const SitePlan& plan, const SiteEntry& site)
    {
        return site.pool ? plan.pools.at(*site.pool).name : "(none)";
    }

    TempFolder home_;
    TempFolder projects_;
    TempFolder runtimes_;
    test::EnvironmentGuard environment_;
    std::vector<InstalledRuntime> installed_;
    AppConfig config_;
    std::map<std::string, std::string> settings_;
};

TEST_F(SitePlannerTest, EveryKindOfSiteGetsItsPoolAppOrMissingRuntimes)
{
    // Valid settings for an installed PHP, but switched off, so neither a pool nor missing
    // runtimes may appear.
    add("sleeping", R"({"php": "8.2"})", {}, false);
    add("plain", "", {"index.html"});
    // No settings at all: index.php alone is enough to give the site a pool with the newest usable
    // PHP, while index.html above makes a static site.
    add("legacy", "", {"index.php"});
    // "8.2" picks the newest installed 8.2, which is 8.2.30, and so joins legacy's pool.
    add("blog", R"({"php": "8.2"})");
    // A full version is taken as it is, so this site gets 8.2.27 and a pool of its own.
    add("old", R"({"php": "8.2.27"})");
    // Must directly follow the add for old, since back() is the last project added. The flag has
    // to reach old's pool and no earlier one.
    config_.projects.back().keep_running = true;
    // 8.3.14 is installed, but as ts, so "php 8.3" still counts as missing. For the same reason
    // "newest" in the next line ends at 8.2.30.
    add("future", R"({"php": "8.3"})");
    add("newest", R"({"php": "newest"})");
    add("api", R"({"node": "22"})");
    // Asks for two runtimes: python makes it a python app, and node comes along as an extra
    // version.
    add("ml", R"({"python": "3.12", "node": "22", "command": "python serve.py"})");
    // With web set to apache this is no node app: it is served by Apache and gets a PHP pool, so
    // plan.apps has no entry for it.
    add("front", R"({"node": "22", "web": "apache"})");
    add("docs", R"({"php": false, "web": "apache"})");
    // PHP is off but the folder has a PHP file, whose ending is recognised in capitals too;
    // php_files marks that on a static site.
    add("quiet", R"({"php": false})", {"old.PHP"});
    // An extra extension changes the PHP setup, so the same version gets a second pool, named with
    // "+bcmath".
    add("bc", R"({"php": "8.2", "extensions": ["bcmath"]})");
    // PHP 8.2 is there but mariadb 10.6 isn't: one missing runtime is enough to leave the site
    // without a pool.
    add("shop", R"({"php": "8.2", "database": "mariadb-10.6"})");
    add("broken", R"({"php": true})");
    config_.other["shared"] = {{"on", true}, {"php", "8.2"}, {"web", "nginx"}};

    const SitePlan plan = this->plan();

    // The name finds the entry; the other columns are compared with it.
    struct Row {
        std::string name;
        SiteState state;
        std::string pool;
        std::vector<std::string> missing;
        bool static_files;
        bool apache;
        bool php_files;
    };
    const std::vector<Row> rows = {
        {"sleeping", SiteState::off, "(none)", {}, false, false, false},
        {"plain", SiteState::ready, "(none)", {}, true, false, false},
        {"legacy", SiteState::ready, "php-8.2.30", {}, false, false, false},
        {"blog", SiteState::ready, "php-8.2.30", {}, false, false, false},
        {"old", SiteState::ready, "php-8.2.27", {}, false, false, false},
        {"future", SiteState::needs_download, "(none)", {"php 8.3"}, false, false, false},
        {"newest", SiteState::ready, "php-8.2.30", {}, false, false, false},
        {"api", SiteState::ready, "(none)", {}, false, false, false},
        {"ml", SiteState::ready, "(none)", {}, false, false, false},
        {"front", SiteState::ready, "php-8.2.30", {}, false, true, false},
        {"docs", SiteState::ready, "(none)", {}, false, true, false},
        {"quiet", SiteState::ready, "(none)", {}, true, false, true},
        {"bc", SiteState::ready, "php-8.2.30+bcmath", {}, false, false, false},
        {"shop", SiteState::needs_download, "(none)", {"mariadb 10.6"}, false, false, false},
        {"broken", SiteState::problem, "(none)", {}, false, false, false},
    };
    ASSERT_EQ(plan.entries.size(), rows.size());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SiteEntry& site = entry(plan, row.name);
        EXPECT_EQ(site.state, row.state);
        EXPECT_EQ(pool_of(plan, site), row.pool);
        EXPECT_EQ(site.missing, row.missing);
        EXPECT_EQ(site.static_files, row.static_files);
        EXPECT_EQ(site.apache, row.apache);
        EXPECT_EQ(site.php_files, row.php_files);
    }
    // The settings of a project that is off are absent from its entry, but its folder is still
    // filled in.
    EXPECT_FALSE(entry(plan, "sleeping").settings.has_value());
    EXPECT_EQ(entry(plan, "sleeping").served_folder, projects_ / "sleeping");
    EXPECT_EQ(entry(plan, "broken").problem,
              "php can be false (no PHP), \"newest\" or a version such as \"8.2\", but not true");

    // Pools in the order sites first asked for them, shared with the shared sites; phpMyAdmin alone.
    std::vector<std::pair<std::string, std::vector<std::string>>> pools;
    for (const PlanPool& pool : plan.pools)
        pools.emplace_back(pool.name, pool.sites);
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected_pools = {
        {"php-8.2.30", {"legacy", "blog", "newest", "front", "_shared"}},
        {"php-8.2.27", {"old"}},
        {"php-8.2.30+bcmath", {"bc"}},
        {"php-8.2.30-", {"_phpmyadmin"}},
    };
    ASSERT_EQ(pools.size(), expected_pools.size());
    for (std::size_t i = 0; i < pools.size(); ++i) {
        EXPECT_EQ(pools[i].second, expected_pools[i].second);
        // The name of phpMyAdmin's pool has a part in the middle that isn't fixed here, so just
        // its start and end are checked below.
        if (i < 3) {
            EXPECT_EQ(pools[i].first, expected_pools[i].first);
        }
    }
    EXPECT_TRUE(pools[3].first.starts_with("php-8.2.30-")) << pools[3].first;
    EXPECT_TRUE(pools[3].first.ends_with("-phpmyadmin")) << pools[3].first;
    EXPECT_EQ(plan.pools[1].php_folder, runtimes_ / "php" / "8.2.27");
    // keep_running belongs to the pool: old's pool has it because old does, and the pool shared by
    // legacy and blog stays without.
    EXPECT_FALSE(plan.pools[0].keep_running);
    EXPECT_TRUE(plan.pools[1].keep_running);
    EXPECT_EQ(plan.pools[3].settings.project_ini.at("display_errors"), "Off");
    EXPECT_EQ(plan.pools[3].settings.project_ini.count("error_reporting"), 0u);

    ASSERT_EQ(plan.apps.size(), 2u);
    EXPECT_EQ(plan.apps[0].name, "api");
    EXPECT_EQ(plan.apps[0].kind, AppKind::node);
    EXPECT_EQ(plan.apps[0].runtime_version, "22.11.0");
    // A node app has its version in runtime_version, so the separate node fields are for apps such
    // as ml that run on something else.
    EXPECT_TRUE(plan.apps[0].node_folder.empty());
    EXPECT_EQ(plan.apps[1].name, "ml");
    EXPECT_EQ(plan.apps[1].kind, AppKind::python);
    EXPECT_EQ(plan.apps[1].node_version, "22.11.0");
    EXPECT_EQ(plan.apps[1].command, "python serve.py");
    // The index leads back to the ml app, second after api.
    EXPECT_EQ(entry(plan, "ml").app, 1u);

    EXPECT_EQ(plan.apache_version, "2.4.62");
    ASSERT_TRUE(plan.shared);
    EXPECT_EQ(plan.shared->state, SiteState::ready);
    // The shared settings give no dir, so the default below HOME is used.
    EXPECT_EQ(plan.shared->folder, home_ / "Zephrakon" / "www");
    ASSERT_TRUE(plan.shared->settings);
    // The setting says "8.2"; the plan holds the installed version it was resolved to.
    EXPECT_EQ(plan.shared->settings->php, "8.2.30");
    ASSERT_TRUE(plan.phpmyadmin);
    EXPECT_EQ(plan.phpmyadmin_version, "5.2.1");
}

// add uses the project's name as the folder's name, so each odd character ends up in the path that
// the server would be given.
TEST_F(SitePlannerTest, FolderPathsThatTheServersCantUseAreProblems)
{
    add("dollar$", R"({"php": "8.2"})");
    add("back\\slash", R"({"php": "8.2"})");
    add("star*", R"({"php": "8.2", "web": "apache"})");
    add("apache\\slash", R"({"php": "8.2", "web": "apache"})");
    // A percent sign is fine for a project under Apache but not for the shared www folder, as the
    // check on plan.shared shows.
    add("percent%", R"({"php": "8.2", "web": "apache"})");
    // This project takes phpmyadmin.localhost, the address phpMyAdmin would use. The project wins,
    // and phpMyAdmin is planned as a problem.
    add("phpmyadmin", R"({"php": "8.2"})");
    // No web is given, so Apache serves the shared sites and its rules apply to the path.
    config_.other["shared"] = {{"on", true}, {"dir", path_to_utf8(projects_ / "w%w")}};

    const SitePlan plan = this->plan();

    EXPECT_EQ(entry(plan, "dollar$").problem,
              "the folder path has a $ in it, which nginx can't use; rename the folder");
    // A backslash is a file-name character: nginx gets it escaped and serves the folder itself.
    EXPECT_EQ(entry(plan, "back\\slash").state, SiteState::ready) << entry(plan, "back\\slash").problem;
    EXPECT_EQ(entry(plan, "star*").problem,
              "the folder path has one of [ ] * ? | \" \\ in it, which Apache can't use; rename the folder");
    EXPECT_EQ(entry(plan, "apache\\slash").problem,
              "the folder path has one of [ ] * ? | \" \\ in it, which Apache can't use; rename the folder");
    EXPECT_EQ(entry(plan, "percent%").state, SiteState::ready);
    ASSERT_TRUE(plan.shared);
    EXPECT_EQ(plan.shared->problem,
              "the www folder's path has one of [ ] * ? | % \" \\ in it, which Apache can't use; "
              "choose another folder");
    ASSERT_TRUE(plan.phpmyadmin);
    EXPECT_EQ(plan.phpmyadmin->state, SiteState::problem);
    EXPECT_EQ(plan.phpmyadmin->problem,
              "the project phpmyadmin has the address phpmyadmin.localhost, so phpMyAdmin can't use it");
}

TEST_F(SitePlannerTest, SharedSitesFollowTheirSettings)
{
    // When present is false, the plan has no shared part at all and the columns after it aren't
    // compared.
    struct Row {
        std::string name;
        nlohmann::json shared;
        bool present;
        SiteState state;
        std::vector<std::string> missing;
        std::string problem;
    };
    const std::vector<Row> rows = {
        {"off", {{"on", false}}, false, SiteState::off, {}, ""},
        {"absent", nullptr, false, SiteState::off, {}, ""},
        {"unusable", {{"on", "yes"}}, true, SiteState::problem, {}, "config.json: shared.on must be true or false"},
        {"missing php", {{"on", true}, {"php", "7.4"}}, true, SiteState::needs_download, {"php 7.4"}, ""},
        {"apache", {{"on", true}}, true, SiteState::ready, {}, ""},
        {"database", {{"on", true}, {"web", "nginx"}, {"database", "mariadb-11.4"}}, true, SiteState::ready, {}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // config_ lives on from row to row, so the member of the row before has to be taken out,
        // not just left unset.
        if (row.shared.is_null())
            config_.other.erase("shared");
        else
            config_.other["shared"] = row.shared;
        const SitePlan plan = this->plan();
        // Has to stop the test on a mismatch, because the lines below look inside plan.shared.
        ASSERT_EQ(plan.shared.has_value(), row.present);
        if (!row.present)
            continue;
        EXPECT_EQ(plan.shared->state, row.state);
        EXPECT_EQ(plan.shared->missing, row.missing);
        EXPECT_EQ(plan.shared->problem, row.problem);
    }
    // Without a dir the www folder is found through HOME, so with neither of them the plan can
    // just report a problem.
    environment_.unset("HOME");
    config_.other["shared"] = {{"on", true}};
    EXPECT_EQ(this->plan().shared->problem, "there's no home folder for the www folder; choose one in Settings");
}

TEST_F(SitePlannerTest, PortsAreKeptFromOnePlanToTheNextWhileFree)
{
    add("blog", R"({"php": "8.2"})");
    add("old", R"({"php": "8.2.27"})");
    add("api", R"({"node": "22"})");
    add("web", R"({"node": "22"})");
    SitePlan first = plan();
    const auto all_free = [](std::uint16_t) { return true; };
    // The empty map means no earlier ports, and 2 is the number of ports per pool. The three pools
    // take 9100 to 9105 in order, and the apps start at 9300.
    ASSERT_TRUE(assign_pool_ports(first, {}, all_free, 2));
    ASSERT_TRUE(assign_app_ports(first, {}, all_free));
    EXPECT_EQ(first.pools[0].ports, (std::vector<std::uint16_t>{9100, 9101}));
    EXPECT_EQ(first.pools[1].ports, (std::vector<std::uint16_t>{9102, 9103}));
    EXPECT_EQ(first.pools[2].ports, (std::vector<std::uint16_t>{9104, 9105}));  // phpMyAdmin
    EXPECT_EQ(first.apps[0].port, 9300);
    EXPECT_EQ(first.apps[1].port, 9301);

    // blog's pool goes away; the others keep their ports, and nobody gets blog's old ones.
    std::map<std::string, std::vector<std::uint16_t>> pool_ports;
    // Earlier ports are remembered by pool name, not by position, because positions shift when a
    // pool goes away.
    for (const PlanPool& pool : first.pools)
        pool_ports[pool.name] = pool.ports;
    std::map<std::string, std::uint16_t> app_ports{{"api", 9300}, {"web", 9301}};
    config_.projects.erase(config_.projects.begin());
    // Its extension gives it a pool name that isn't in pool_ports, so it has to look for new
    // ports.
    add("fresh", R"({"php": "8.2", "extensions": ["bcmath"]})");
    app_ports["web"] = 9104;  // now phpMyAdmin's pool port: the app must move
    SitePlan second = plan();
    // Pools come first: assign_app_ports has to see 9104 in use by phpMyAdmin's pool to move web
    // off it.
    ASSERT_TRUE(assign_pool_ports(second, pool_ports, all_free, 2));
    ASSERT_TRUE(assign_app_ports(second, app_ports, all_free));
    ASSERT_EQ(second.pools.size(), 3u);
    EXPECT_EQ(second.pools[0].name, "php-8.2.27");
    EXPECT_EQ(second.pools[0].ports, (std::vector<std::uint16_t>{9102, 9103}));
    // The search passes over 9100 and 9101, which blog's pool had, and 9102 to 9105, which are
    // kept, so 9106 is the first one left.
    EXPECT_EQ(second.pools[1].ports, (std::vector<std::uint16_t>{9106, 9107}));
    EXPECT_EQ(second.pools[2].ports, (std::vector<std::uint16_t>{9104, 9105}));
    EXPECT_EQ(second.apps[0].port, 9300);
    // 9104 is gone and api keeps 9300, so web gets the next one, 9301.
    EXPECT_EQ(second.apps[1].port, 9301);

    // More workers: every pool gets new ports, none of the running ones.
    SitePlan third = plan();
    // Four remembered ports don't fit five workers, so none is reused. The new ones start after
    // 9103, though the probe calls the old ones free.
    ASSERT_TRUE(assign_pool_ports(third, {{"php-8.2.27", {9100, 9101, 9102, 9103}}}, all_free, 5));
    EXPECT_EQ(third.pools[0].ports, (std::vector<std::uint16_t>{9104, 9105, 9106, 9107, 9108}));

    // The probe refuses what is taken; when the range runs out the answer is false.
    SitePlan fourth = plan();
    // With odd ports alone free and one per pool, the first pool skips 9100 and gets 9101.
    EXPECT_TRUE(assign_pool_ports(
        fourth, {}, [](std::uint16_t port) { return port % 2 == 1; }, 1));
    EXPECT_EQ(fourth.pools[0].ports, (std::vector<std::uint16_t>{9101}));
    // Just 9100 passes the probe, which is too little for three pools.
    EXPECT_FALSE(assign_pool_ports(
        fourth, {}, [](std::uint16_t port) { return port < 9101; }, 1));
    EXPECT_FALSE(assign_app_ports(fourth, {}, [](std::uint16_t) { return false; }));
}

TEST_F(SitePlannerTest, PortSearchesBeginAtTheFirstPortsGiven)
{
    add("blog", R"({"php": "8.2"})");
    add("api", R"({"node": "22"})");
    SitePlan served = plan();
    const auto all_free = [](std::uint16_t) { return true; };
    // The last argument replaces the usual start, 9100 for pools and 9300 for apps.
    ASSERT_TRUE(assign_pool_ports(served, {}, all_free, 2, 21000));
    ASSERT_TRUE(assign_app_ports(served, {}, all_free, 21200));
    EXPECT_EQ(served.pools[0].ports, (std::vector<std::uint16_t>{21000, 21001}));
    EXPECT_EQ(served.apps[0].port, 21200);
    // The range is the 100 ports from the first one (blog's pool and phpMyAdmin's need one each).
    ASSERT_EQ(served.pools.size(), 2u);
    // The same plan is used again, and its old ports are replaced. The first pool takes 21098,
    // which leaves 21099, the last port of the range, for the second.
    EXPECT_TRUE(assign_pool_ports(
        served, {}, [](std::uint16_t port) { return port >= 21098; }, 1, 21000));
    EXPECT_EQ(served.pools[1].ports, (std::vector<std::uint16_t>{21099}));
    // Two pools need a port and just 21099 is free within the range. The probe would also accept
    // 21100, but the search doesn't go that far.
    EXPECT_FALSE(assign_pool_ports(
        served, {}, [](std::uint16_t port) { return port >= 21099; }, 1, 21000));
}

}  // namespace
}  // namespace zephrakon::service
