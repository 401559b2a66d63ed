#include <gtest/gtest.h>

#include "window/projects/download_job.h"
#include "window/projects/env_lines.h"
#include "window/projects/log_entry.h"
#include "window/projects/missing_runtimes.h"
#include "window/projects/project_info.h"
#include "window/projects/project_rules.h"
#include "window/projects/runtime_info.h"
#include "window/projects/server_status.h"
#include "window/projects/shared_sites_info.h"
#include "window/projects/size_texts.h"
#include "window/projects/version_order.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {
namespace {

using nlohmann::json;

constexpr auto English = UiLanguage::english;

TEST(ProjectRecords, ReadsEachProjectStateWithItsDetail)
{
    const struct {
        const char* name;
        json entry;
        ProjectState state;
        std::string detail;
        std::string address;
    } rows[] = {
        {"ready and running",
         {{"state", "ready"}, {"run", "running"}, {"address", "https://a.localhost"}, {"path", "/w/a"}},
         ProjectState::running,
         "",
         "https://a.localhost"},
        {"ready and sleeping",
         {{"state", "ready"}, {"run", "sleeping"}, {"address", "https://a.localhost"}},
         ProjectState::sleeping,
         "",
         "https://a.localhost"},
        {"ready and starting", {{"state", "ready"}, {"run", "starting"}}, ProjectState::starting, "", ""},
        {"ready with no run is running",
         {{"state", "ready"}, {"address", "https://a.localhost"}, {"path", "/w/a"}},
         ProjectState::running,
         "",
         "https://a.localhost"},
        {"ready with another run text is running",
         {{"state", "ready"}, {"run", "idle"}},
         ProjectState::running,
         "",
         ""},
        {"failed apache server",
         {{"state", "ready"}, {"run", "failed"}, {"web", "apache"}},
         ProjectState::problem,
         "The project's server can't start",
         ""},
        {"failed node server",
         {{"state", "ready"}, {"run", "failed"}, {"node", "22"}},
         ProjectState::problem,
         "The project's server can't start",
         ""},
        {"failed php", {{"state", "ready"}, {"run", "failed"}}, ProjectState::problem, "PHP can't start", ""},
        {"off with missing runtimes",
         {{"state", "off"}, {"missing", {"php 8.3", "nginx"}}, {"path", "/w/a"}},
         ProjectState::off,
         "Needs PHP 8.3, nginx",
         ""},
        {"off shows its folder",
         {{"state", "off"}, {"path", "/w/a"}, {"address", "https://a.localhost"}},
         ProjectState::off,
         "/w/a",
         ""},
        {"needs download with nothing named",
         {{"state", "needs_download"}, {"missing", json::array()}},
         ProjectState::needs_download,
         "Needs ",
         ""},
        {"unknown state with a problem",
         {{"state", "broken"}, {"problem", "port taken"}, {"path", "/w/a"}},
         ProjectState::problem,
         "port taken",
         ""},
        {"unknown state without a problem", {{"state", "broken"}, {"path", "/w/a"}}, ProjectState::problem, "/w/a", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto entry = row.entry;
        entry["name"] = "a";
        auto project = read_project_detail(entry, English);
        EXPECT_EQ(project.state, row.state);
        EXPECT_EQ(project.detail, row.detail);
        EXPECT_EQ(project.address, row.address);
    }
}

// A project's row and the Shared sites card name what is missing the same way, in each language.
TEST(ProjectRecords, ARowSaysWhatItNeedsAsTheSharedSitesCardDoes)
{
    const std::vector<std::string> missing{"php 7.4", "apache 2.4", "nginx"};
    SharedSitesInfo shared;
    shared.on = true;
    shared.state = "needs_download";
    shared.missing = missing;
    for (auto language : {English, UiLanguage::arabic, UiLanguage::central_kurdish}) {
        SCOPED_TRACE(static_cast<int>(language));
        const std::string card = shared_card_state(shared, {}, language).line;
        for (const char* state : {"off", "needs_download"}) {
            SCOPED_TRACE(state);
            auto project = read_project_detail({{"name", "a"}, {"state", state}, {"missing", missing}}, language);
            EXPECT_EQ(project.detail, card);
        }
    }
    EXPECT_EQ(read_project_detail({{"name", "a"}, {"state", "off"}, {"missing", missing}}, English).detail,
              "Needs PHP 7.4, Apache 2.4, nginx");
}

TEST(ProjectRecords, PathDetailIsEmbeddedLeftToRightInArabic)
{
    auto project = read_project_detail({{"name", "a"}, {"state", "off"}, {"path", "/w/a"}}, UiLanguage::arabic);
    EXPECT_EQ(project.detail, "\u202A/w/a\u202C");
}

TEST(ProjectRecords, ChipsComeInTheirFixedOrder)
{
    json entry = {{"name", "a"},    {"php", "8.3"},   {"node", "22"}, {"python", "3.11"}, {"database", "mariadb-11.4"},
                  {"static", true}, {"web", "apache"}};
    EXPECT_EQ(read_project_detail(entry, English).chips,
              (std::vector<std::string>{"PHP 8.3", "Python 3.11", "Node 22", "MariaDB 11.4", "Static", "Apache"}));
    json nginx = {{"name", "a"}, {"wants", {{"web", "caddy"}}}};
    EXPECT_EQ(read_project_detail(nginx, English).chips, (std::vector<std::string>{"nginx"}));
    EXPECT_TRUE(read_project_detail({{"name", "a"}}, English).chips.empty());
}

TEST(ProjectRecords, TheStaticChipIsInTheWindowsLanguage)
{
    const struct {
        const char* name;
        UiLanguage language;
        std::vector<std::string> chips;
    } rows[] = {
        {"English", English, {"PHP 8.3", "Static", "Apache"}},
        {"Arabic", UiLanguage::arabic, {"PHP 8.3", "ثابت", "Apache"}},
        {"Central Kurdish", UiLanguage::central_kurdish, {"PHP 8.3", "جێگیر", "Apache"}},
    };
    json entry = {{"name", "a"}, {"php", "8.3"}, {"static", true}, {"web", "apache"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(read_project_detail(entry, row.language).chips, row.chips);
    }
}

TEST(ProjectRecords, MistypedMembersGiveDefaults)
{
    json entry = {
        {"name", "a"}, {"on", "true"}, {"keep_running", 1}, {"wants", json::array()}, {"missing", {"php 8.3", 5, ""}}};
    auto project = read_project_detail(entry, English);
    EXPECT_FALSE(project.on);
    EXPECT_FALSE(project.keep_running);
    EXPECT_FALSE(project.wants.has_value());
    EXPECT_EQ(project.missing, (std::vector<std::string>{"php 8.3"}));

    auto wants =
        read_project_detail(
            {{"name", "a"},
             {"wants",
              {{"php", false}, {"extensions", {"-xdebug", 3}}, {"php_ini", {{"memory_limit", "1G"}, {"x", 1}}}}}},
            English)
            .wants;
    ASSERT_TRUE(wants.has_value());
    EXPECT_TRUE(wants->php_off);
    EXPECT_EQ(wants->php, "");
    EXPECT_EQ(wants->web, "nginx");
    EXPECT_EQ(wants->extensions, (std::vector<std::string>{"-xdebug"}));
    EXPECT_EQ(wants->php_ini, (std::map<std::string, std::string>{{"memory_limit", "1G"}}));
}

TEST(ProjectRecords, ListSkipsEntriesWithoutName)
{
    json result = {{"projects", {{{"name", "a"}}, {{"name", ""}}, 7, {{"name", "b"}}}}};
    auto projects = read_projects_list(result, English);
    ASSERT_EQ(projects.size(), 2u);
    EXPECT_EQ(projects[0].name, "a");
    EXPECT_EQ(projects[1].name, "b");
    EXPECT_TRUE(read_projects_list(json::array(), English).empty());
    EXPECT_TRUE(read_projects_list({{"projects", "x"}}, English).empty());
}

TEST(ProjectRecords, DatabaseKindNames)
{
    EXPECT_EQ(database_kind_name("mariadb-11.4"), "MariaDB 11.4");
    EXPECT_EQ(database_kind_name("MariaDB-11.4"), "MariaDB 11.4");
    EXPECT_EQ(database_kind_name("mysql-8.0"), "MySQL 8.0");
    EXPECT_EQ(database_kind_name("postgres-"), "PostgreSQL");
    EXPECT_EQ(database_kind_name("sqlite"), "sqlite");
}

TEST(ServerStatus, ReadsTheFrontLine)
{
    std::vector<ProjectInfo> projects(4);
    projects[0].state = ProjectState::running;
    projects[1].state = ProjectState::starting;
    projects[2].state = ProjectState::sleeping;
    projects[3].on = true;
    json web = {{"nginx", {{"running", true}, {"http_port", 8080}, {"https_port", 8443}, {"tls", true}}},
                {"idle_after_s", 601}};
    json status = {{"memory_bytes", 1572864}};
    auto servers = read_servers_reply(projects, &status, &web, English);
    EXPECT_EQ(servers.summary, "2 running · 1 sleeping");
    EXPECT_EQ(servers.nginx_line, "nginx on ports 8080 and 8443");
    EXPECT_EQ(servers.memory_line, "Service memory: 1.5 MB");
    EXPECT_TRUE(servers.any_running);
    EXPECT_EQ(servers.idle_minutes, 11u);
    EXPECT_EQ(servers.http_port, 8080u);
    EXPECT_EQ(servers.https_port, 8443u);
    EXPECT_TRUE(servers.tls);

    json stopped = {{"nginx", {{"running", false}}}, {"idle_after_s", 0}};
    auto down = read_servers_reply(projects, nullptr, &stopped, English);
    EXPECT_EQ(down.nginx_line, "nginx isn't running");
    EXPECT_EQ(down.idle_minutes, 1u);
    EXPECT_EQ(down.memory_line, "");

    // Without TLS nginx listens on the http port alone.
    json plain = {{"nginx", {{"running", true}, {"http_port", 28480}, {"https_port", 28481}, {"tls", false}}}};
    auto http_only = read_servers_reply(projects, nullptr, &plain, English);
    EXPECT_EQ(http_only.nginx_line, "nginx on port 28480");
    EXPECT_EQ(http_only.http_port, 28480u);
    EXPECT_FALSE(http_only.tls);

    json half = {{"nginx", {{"running", true}, {"http_port", 80}}}, {"idle_after_s", -5}};
    auto partial = read_servers_reply({}, nullptr, &half, English);
    EXPECT_EQ(partial.summary, "0 running · 0 sleeping");
    EXPECT_EQ(partial.nginx_line, "");
    EXPECT_EQ(partial.http_port, 0u);
    EXPECT_EQ(partial.idle_minutes, 0u);
}

TEST(ServerStatus, AReadyProjectCountsAsSleepingOnlyWhenItsServerSleeps)
{
    const json result = {{"projects",
                          {{{"name", "a"}, {"state", "ready"}, {"on", true}},
                           {{"name", "b"}, {"state", "ready"}, {"on", true}, {"run", "running"}},
                           {{"name", "c"}, {"state", "ready"}, {"on", true}, {"run", "stopping"}},
                           {{"name", "d"}, {"state", "ready"}, {"on", true}, {"run", "sleeping"}}}}};
    const auto projects = read_projects_list(result, English);
    ASSERT_EQ(projects.size(), 4u);
    EXPECT_EQ(ui_text(English, state_label_id(projects[0].state)), ui_text(English, state_label_id(projects[1].state)));
    const auto servers = read_servers_reply(projects, nullptr, nullptr, English);
    EXPECT_EQ(servers.summary, "3 running · 1 sleeping");
    EXPECT_TRUE(servers.any_running);
}

TEST(ServerStatus, MemoryText)
{
    EXPECT_EQ(memory_text(1000), "1.0 KB");
    EXPECT_EQ(memory_text(1572864), "1.5 MB");
    EXPECT_EQ(memory_text(0), "0.0 KB");
}

TEST(ReplyRecords, VersionOrder)
{
    const struct {
        const char* a;
        const char* b;
        bool newer;
    } rows[] = {
        {"8.10", "8.9", true},
        {"8.9", "8.10", false},
        {"8.2", "8.2.0", false},
        {"8.2.0", "8.2", false},
        {"11.4", "10.11", true},
        {"", "0", false},
        {"0", "", false},
        {"8.2rc1", "8.2", true},
        {"1.10", "1.9", true},
        // Runs longer than 64 bits compare by value, leading zeros and all.
        {"18446744073709551617", "2", true},
        {"2", "18446744073709551617", false},
        {"1.18446744073709551617", "1.18446744073709551616", true},
        {"1.018446744073709551616", "1.18446744073709551616", false},
        {"1.007", "1.7", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " vs " + row.b);
        EXPECT_EQ(version_newer(row.a, row.b), row.newer);
    }
}

TEST(ReplyRecords, InstalledRuntimesNewestFirst)
{
    json result = {{"installed",
                    {{{"name", "php"}, {"version", "8.2.10"}},
                     {{"name", "php"}, {"version", "8.10.1"}},
                     {{"name", "php"}, {"version", "8.3.0"}},
                     {{"name", "nginx"}, {"version", "1.22"}},
                     {{"name", ""}, {"version", "1"}},
                     {{"name", "node"}}}}};
    auto runtimes = read_installed_runtimes(result);
    EXPECT_EQ(runtimes, (RuntimeInfo{{"nginx", {"1.22"}}, {"php", {"8.10.1", "8.3.0", "8.2.10"}}}));
}

TEST(ReplyRecords, RequestLog)
{
    json result = {{"entries",
                    {{{"t", 0}, {"method", "GET"}, {"uri", "/"}, {"status", 200}, {"ms", 999}},
                     {{"t", 3723000}, {"method", "DELETE"}, {"uri", "/x"}, {"status", 500}, {"ms", 1949}},
                     {{"t", 0}, {"status", 1000}, {"ms", 1}},
                     {{"t", 0}, {"status", 200}},
                     {{"t", 0}, {"status", 200}, {"ms", 1950}}}}};
    auto utc = [](std::uint64_t ms) {
        auto s = ms / 1000;
        return LocalTime{static_cast<int>(s / 3600 % 24), static_cast<int>(s / 60 % 60), static_cast<int>(s % 60)};
    };
    auto entries = read_request_log(result, utc);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], (LogEntry{"00:00:00", "GET", "/", 200, "999 ms"}));
    EXPECT_EQ(entries[1], (LogEntry{"01:02:03", "DELETE", "/x", 500, "1.9 s"}));
    EXPECT_EQ(entries[2].duration, "2.0 s");
    EXPECT_EQ(two_digits(7), "07");
    EXPECT_EQ(two_digits(123), "99");
}

TEST(ReplyRecords, SharedSites)
{
    EXPECT_EQ(SharedSitesInfo{}.web, "apache");
    auto shared = read_shared_reply({{"on", true},
                                     {"dir", "/w"},
                                     {"php", "8.2"},
                                     {"web", "nginx"},
                                     {"status",
                                      {{"address", "http://localhost:8080/"},
                                       {"run", "sleeping"},
                                       {"state", "ready"},
                                       {"missing", {"php 8.2"}},
                                       {"problem", "x"}}}});
    EXPECT_EQ(
        shared,
        (SharedSitesInfo{
            true, true, "/w", "8.2", "nginx", "", "http://localhost:8080/", "sleeping", "ready", {"php 8.2"}, "x"}));
    auto plain = read_shared_reply({{"web", "caddy"}, {"status", "ready"}});
    EXPECT_TRUE(plain.loaded);
    EXPECT_EQ(plain.web, "apache");
    EXPECT_EQ(plain.state, "");
}

TEST(ReplyRecords, EnvLines)
{
    json result = {{"env", {{"DB_HOST", "127.0.0.1"}, {"ONE"}, {"DB_PORT", 3306}, {"DB_USER", "u"}}}};
    EXPECT_EQ(read_env_lines(result), "DB_HOST=127.0.0.1\r\nDB_USER=u\r\n");
    EXPECT_EQ(read_env_lines({{"env", "x"}}), "");
}

TEST(ReplyRecords, DownloadProgress)
{
    const struct {
        const char* name;
        json job;
        std::string text;
    } rows[] = {
        {"quarter",
         {{"state", "downloading"}, {"name", "php"}, {"version", "8.3"}, {"received", 50}, {"total", 200}},
         "Downloading PHP 8.3… 25%"},
        {"past the total",
         {{"state", "downloading"}, {"name", "php"}, {"received", 500}, {"total", 200}},
         "Downloading PHP… 100%"},
        {"no total", {{"state", "downloading"}, {"name", "nginx"}, {"received", 5}}, "Downloading nginx… "},
        {"installing", {{"state", "installing"}, {"name", "node"}, {"version", "22"}}, "Installing Node.js 22…"},
        {"done", {{"state", "done"}, {"name", "php"}}, ""},
        {"no state", {{"name", "php"}}, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(download_progress_text(row.job, English), row.text);
    }
}

TEST(ReplyRecords, DownloadJobs)
{
    auto job = read_jobs_reply({{"id", 4},
                                {"name", "php"},
                                {"version", ""},
                                {"requested", "8.3"},
                                {"state", "queued"},
                                {"received", -1},
                                {"total", 9}});
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(*job, (DownloadJob{4, "php", "8.3", "queued", 0, 9}));
    EXPECT_FALSE(read_jobs_reply({{"id", "4"}, {"name", "php"}}).has_value());
    EXPECT_FALSE(read_jobs_reply({{"id", 4}, {"name", ""}}).has_value());
}

}  // namespace
}  // namespace zephrakon::window
