/*
 * Feeds small hand-made values to the functions under the wizard: a template list reply is read
 * into entries for one language, a colour text becomes a number, a template id becomes a free
 * project name, and a snapshot yields the folder a new project goes in. The last test asks whether
 * a creation still keeps the wizard busy, which depends on the wizard's step and on the job's
 * record together. Apart from the HOME variable, held by a guard object, the tests share no state.
 */
#include "window/wizard/templates.h"

#include <gtest/gtest.h>

#include "tests/support/environment_guard.h"
#include "window/wizard/wizard_state.h"

namespace zephrakon::window {
namespace {

using nlohmann::json;

TEST(Templates, ReadsTheListAndLeavesOutWhatIsIncomplete)
{
    // Four entries, two of them usable. "plain" has a bare string where the title should be an
    // object of languages, and the third has no id, so index 1 in the result is "static".
    const json result = json::parse(R"({"templates": [
        {"id": "laravel", "title": {"en": "Laravel", "ar": "لارافيل"}, "description": {"en": "PHP app"},
         "mark": "L", "mark_bg": "#FF2D20", "mark_fg": "#ffffff", "chips": ["PHP", 3, "MariaDB"],
         "config": {"php": null, "database": "mariadb-11.4", "web": "apache"}, "studio": true},
        {"id": "plain", "title": "Plain"},
        {"title": {"en": "No id"}},
        {"id": "static", "title": {"ku": "", "en": "Static site"}, "config": {"node": "22"}}]})");
    // Neither kept entry has a usable Kurdish title: the first has no "ku" key and "static" has an
    // empty one. Both fall back to English.
    const auto templates = read_templates_reply(result, UiLanguage::central_kurdish);
    ASSERT_EQ(templates.size(), 2u);
    EXPECT_EQ(templates[0].title, "Laravel");
    EXPECT_EQ(templates[0].mark_bg, 0xFF2D20u);
    EXPECT_EQ(templates[0].mark_fg, 0xFFFFFFu);
    // The number among the chips is dropped without losing the entry or the order of the others.
    EXPECT_EQ(templates[0].chips, (std::vector<std::string>{"PHP", "MariaDB"}));
    ASSERT_TRUE(templates[0].config.has_value());
    // A null "php" still counts as declared, because the key is there. The "static" entry has a
    // config without that key and reads as undeclared.
    EXPECT_TRUE(templates[0].php_declared);
    EXPECT_EQ(templates[0].config->database, "mariadb-11.4");
    EXPECT_EQ(templates[0].config->web, "apache");
    EXPECT_TRUE(templates[0].studio);
    EXPECT_EQ(templates[1].title, "Static site");
    EXPECT_FALSE(templates[1].php_declared);
    // A config that names no web server gets nginx.
    EXPECT_EQ(templates[1].config->web, "nginx");
    EXPECT_EQ(read_templates_reply(result, UiLanguage::arabic)[0].title, "لارافيل");
    EXPECT_TRUE(read_templates_reply(json{{"templates", json::object()}}, UiLanguage::english).empty());
}

TEST(Templates, ParsesColoursAndProposesFreeNames)
{
    // Accepted is a # with exactly six hex digits in either letter case. A missing #, five digits,
    // a letter past f and an empty text all give 0, which is also the value of black.
    const std::pair<const char*, std::uint32_t> colours[] = {
        {"#0a0B0c", 0x0A0B0C}, {"0a0b0c", 0}, {"#0a0b0", 0}, {"#0a0b0g", 0}, {"", 0}};
    for (const auto& [text, colour] : colours) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parse_hex_colour(text), colour);
    }
    TemplateInfo blog;
    blog.id = "blog";
    std::vector<ProjectInfo> projects(2);
    projects[0].name = "blog";
    projects[1].name = "blog-2";
    EXPECT_EQ(propose_project_name(blog, {}), "blog");
    // Both "blog" and "blog-2" are taken, so the number goes up to 3.
    EXPECT_EQ(propose_project_name(blog, projects), "blog-3");
    TemplateInfo admin;
    admin.id = "phpmyadmin";
    // This id gets a number even with no projects at all, as if the bare name were taken.
    EXPECT_EQ(propose_project_name(admin, {}), "phpmyadmin-2");
}

TEST(WizardState, ANewProjectGoesInTheServicesProjectsFolder)
{
    // A Documents folder that another default would pick is there, but the service's folder wins,
    // and without one the wizard has none of its own.
    test::EnvironmentGuard environment;
    environment.set("HOME", "/home/ana");
    Snapshot snapshot;
    snapshot.projects_dir = "/srv/sites";
    EXPECT_EQ(new_project_folder(snapshot), "/srv/sites");
    snapshot.projects_dir.clear();
    EXPECT_EQ(new_project_folder(snapshot), "");
}

TEST(WizardState, ACreationWhosePollingStoppedIsNoLongerBusy)
{
    WizardState making;
    making.open = true;
    making.step = WizardStep::making;
    struct Row {
        const char* name;
        CreateJob job;
        bool busy;
    };
    // On the making step an empty record means the request is out and no answer has come yet, so
    // it counts as busy. Once the last member is true the job is over, whatever its state text
    // says.
    const Row rows[] = {
        {"asked for", CreateJob{}, true},
        {"running", CreateJob{7, "running", {}, {}, {}, {}, false}, true},
        {"done", CreateJob{7, "done", {}, {}, "blog", {}, true}, false},
        {"failed", CreateJob{7, "failed", {}, {}, {}, "no job", true}, false},
        {"no state text, polling stopped", CreateJob{7, "", {}, {}, {}, {}, true}, false},
        {"another state text, polling stopped", CreateJob{7, "paused", {}, {}, {}, {}, true}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(creation_busy(making, row.job), row.busy);
    }
    // The same empty record that is busy on the making step is not busy here.
    WizardState naming = making;
    naming.step = WizardStep::name_and_folder;
    EXPECT_FALSE(creation_busy(naming, CreateJob{}));
}

}  // namespace
}  // namespace zephrakon::window
