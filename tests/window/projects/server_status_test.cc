// The servers' front line read from the service's replies.
#include "window/projects/server_status.h"

#include <gtest/gtest.h>

#include "window/projects/project_info.h"
#include "window/projects/project_rules.h"
#include "window/projects/size_texts.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {
namespace {

using nlohmann::json;

constexpr auto English = UiLanguage::english;

TEST(ServerStatus, ReadsTheFrontLine)
{
    std::vector<ProjectInfo> projects(4);
    projects[0].state = ProjectState::running;
    projects[1].state = ProjectState::starting;
    projects[2].state = ProjectState::sleeping;
    // This project is switched on but keeps its default state, which shows that the on flag alone
    // puts it in neither count.
    projects[3].on = true;
    json web = {{"nginx", {{"running", true}, {"http_port", 8080}, {"https_port", 8443}, {"tls", true}}},
                {"idle_after_s", 601}};
    json status = {{"memory_bytes", 1572864}};
    auto servers = read_servers_reply(projects, &status, &web, English);
    // Running and starting both count as running, which makes 2; the sleeping project makes the 1.
    EXPECT_EQ(servers.summary, "2 running · 1 sleeping");
    EXPECT_EQ(servers.nginx_line, "nginx on ports 8080 and 8443");
    // 1572864 bytes / 1048576 = 1.5, so the units step by 1024.
    EXPECT_EQ(servers.memory_line, "Service memory: 1.5 MB");
    EXPECT_TRUE(servers.any_running);
    // Seconds round up to whole minutes: 601 / 60 is just over 10 and gives 11.
    EXPECT_EQ(servers.idle_minutes, 11u);
    EXPECT_EQ(servers.http_port, 8080u);
    EXPECT_EQ(servers.https_port, 8443u);
    EXPECT_TRUE(servers.tls);

    json stopped = {{"nginx", {{"running", false}}}, {"idle_after_s", 0}};
    auto down = read_servers_reply(projects, nullptr, &stopped, English);
    EXPECT_EQ(down.nginx_line, "nginx isn't running");
    // A present idle time of 0 seconds still reads as 1 minute, while the negative one further
    // down reads as 0.
    EXPECT_EQ(down.idle_minutes, 1u);
    EXPECT_EQ(down.memory_line, "");

    // Without TLS nginx listens on the http port alone.
    json plain = {{"nginx", {{"running", true}, {"http_port", 28480}, {"https_port", 28481}, {"tls", false}}}};
    auto http_only = read_servers_reply(projects, nullptr, &plain, English);
    EXPECT_EQ(http_only.nginx_line, "nginx on port 28480");
    EXPECT_EQ(http_only.http_port, 28480u);
    EXPECT_FALSE(http_only.tls);

    // This nginx object says it is running but has neither https_port nor tls. Nothing of it is
    // taken then: the line stays empty and even the http_port of 80 reads as 0.
    json half = {{"nginx", {{"running", true}, {"http_port", 80}}}, {"idle_after_s", -5}};
    auto partial = read_servers_reply({}, nullptr, &half, English);
    EXPECT_EQ(partial.summary, "0 running · 0 sleeping");
    EXPECT_EQ(partial.nginx_line, "");
    EXPECT_EQ(partial.http_port, 0u);
    EXPECT_EQ(partial.idle_minutes, 0u);
}

TEST(ServerStatus, AReadyProjectCountsAsSleepingOnlyWhenItsServerSleeps)
{
    // All four are ready and on, so run alone tells them apart. A missing run, running and
    // stopping count as running; just d sleeps, which gives 3 and 1.
    const json result = {{"projects",
                          {{{"name", "a"}, {"state", "ready"}, {"on", true}},
                           {{"name", "b"}, {"state", "ready"}, {"on", true}, {"run", "running"}},
                           {{"name", "c"}, {"state", "ready"}, {"on", true}, {"run", "stopping"}},
                           {{"name", "d"}, {"state", "ready"}, {"on", true}, {"run", "sleeping"}}}}};
    const auto projects = read_projects_list(result, English);
    // The size is asserted, not just expected, because the next line indexes the list.
    ASSERT_EQ(projects.size(), 4u);
    // A ready project shows the same state label whether or not the reply gives its run.
    EXPECT_EQ(ui_text(English, state_label_id(projects[0].state)), ui_text(English, state_label_id(projects[1].state)));
    const auto servers = read_servers_reply(projects, nullptr, nullptr, English);
    EXPECT_EQ(servers.summary, "3 running · 1 sleeping");
    EXPECT_TRUE(servers.any_running);
}

TEST(ServerStatus, MemoryText)
{
    // 1000 / 1024 is 0.98, which one decimal shows as 1.0; amounts below a kilobyte, zero
    // included, still read in KB.
    EXPECT_EQ(memory_text(1000), "1.0 KB");
    EXPECT_EQ(memory_text(1572864), "1.5 MB");
    EXPECT_EQ(memory_text(0), "0.0 KB");
}

}  // namespace
}  // namespace zephrakon::window
