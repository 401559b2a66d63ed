/*
 * Covers the step from a raw project entry to the condition shown for it: one state, the server it
 * concerns, and the texts that explain it. The state comes from "state" first and from "run" just
 * when the project is ready. The list of missing runtimes is tested both through the whole
 * condition and through its own function.
 */
#include "client/project_state.h"

#include <gtest/gtest.h>

namespace zephrakon::client {
namespace {

TEST(ProjectCondition, ReadsEachStateOfAnEntry)
{
    const struct {
        const char* name;
        const char* entry;
        // "run" refines "ready" and nothing else, so "off" with "run": "running" stays off. With
        // no usable run text a ready project is simply on; a run word that isn't recognised, such
        // as "idle", reads as sleeping. An unknown or missing state reads as a problem, never as
        // on.
        ProjectState state;
        // Says what failed. Apache comes before the app: the row with both "web": "apache" and
        // "node": "22" expects apache. Without apache, a node or python version points to the app,
        // and php is what remains.
        ProjectServer server;
    } rows[] = {
        {"ready without run is on and no more", R"({"state": "ready"})", ProjectState::on, ProjectServer::php},
        {"ready with an empty run is on", R"({"state": "ready", "run": ""})", ProjectState::on, ProjectServer::php},
        {"ready with a run that isn't text is on", R"({"state": "ready", "run": 1})", ProjectState::on,
         ProjectServer::php},
        {"running", R"({"state": "ready", "run": "running"})", ProjectState::running, ProjectServer::php},
        {"starting", R"({"state": "ready", "run": "starting"})", ProjectState::starting, ProjectServer::php},
        {"sleeping", R"({"state": "ready", "run": "sleeping"})", ProjectState::sleeping, ProjectServer::php},
        {"another run text sleeps", R"({"state": "ready", "run": "idle"})", ProjectState::sleeping, ProjectServer::php},
        {"php failed", R"({"state": "ready", "run": "failed"})", ProjectState::failed, ProjectServer::php},
        {"apache failed", R"({"state": "ready", "run": "failed", "web": "apache", "node": "22"})", ProjectState::failed,
         ProjectServer::apache},
        {"node app failed", R"({"state": "ready", "run": "failed", "node": "22"})", ProjectState::failed,
         ProjectServer::app},
        {"python app failed", R"({"state": "ready", "run": "failed", "python": "3.12"})", ProjectState::failed,
         ProjectServer::app},
        {"off", R"({"state": "off", "run": "running"})", ProjectState::off, ProjectServer::php},
        {"needs download", R"({"state": "needs_download"})", ProjectState::needs_download, ProjectServer::php},
        {"problem", R"({"state": "problem"})", ProjectState::problem, ProjectServer::php},
        {"unknown state", R"({"state": "broken"})", ProjectState::problem, ProjectServer::php},
        {"no state", R"({})", ProjectState::problem, ProjectServer::php},
        {"no object", R"([1])", ProjectState::problem, ProjectServer::php},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ProjectCondition condition = read_project_condition(nlohmann::json::parse(row.entry));
        EXPECT_EQ(condition.state, row.state);
        EXPECT_EQ(condition.server, row.server);
    }
}

TEST(ProjectCondition, CarriesMissingProblemAndErrorTexts)
{
    // The 3 in the list is skipped without leaving a gap between separators. Inside the raw
    // string, \n is a JSON escape, so parsing turns it into the real line break expected below.
    const ProjectCondition condition = read_project_condition(nlohmann::json::parse(
        R"({"state": "off", "missing": ["php 8.4", 3, "mariadb 11.4"], "problem": "p", "error": "a\nb"})"));
    EXPECT_EQ(condition.missing, "php 8.4, mariadb 11.4");
    EXPECT_EQ(condition.problem, "p");
    EXPECT_EQ(condition.error, "a\nb");
}

// An empty text is still text, so it is joined like the others: ["", "node 22"] gives ", node 22".
// Elements of other types are left out instead.
TEST(MissingRuntimesText, JoinsTheTextElements)
{
    const struct {
        const char* name;
        const char* entry;
        const char* text;
    } rows[] = {
        {"none", R"({})", ""},
        {"not an array", R"({"missing": "php"})", ""},
        {"empty", R"({"missing": []})", ""},
        {"two", R"({"missing": ["php 8.4", "node 22"]})", "php 8.4, node 22"},
        {"an empty text keeps its place", R"({"missing": ["", "node 22"]})", ", node 22"},
        {"no object", R"("missing")", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(missing_runtimes_text(nlohmann::json::parse(row.entry)), row.text);
    }
}

}  // namespace
}  // namespace zephrakon::client
