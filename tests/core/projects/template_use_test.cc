/*
 * Covers how a template and the chosen settings yield an ordered list of runtimes, how a template
 * is turned into JSON text, and how placeholders in arguments are filled in. The first two build
 * their templates through with_config, which reads one config text both as ordered JSON and as
 * checked settings, so the two views of a template agree.
 */
#include "core/projects/template_use.h"

#include <gtest/gtest.h>

#include "core/projects/project_settings_check.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

namespace fs = std::filesystem;

ProjectTemplate with_config(const char* config, std::vector<TemplateNeed> needs = {})
{
    ProjectTemplate made;
    made.id = "t";
    made.config = nlohmann::ordered_json::parse(config);
    // Dereferenced with no check, so config must be a text that check_project_settings accepts.
    made.settings = *check_project_settings(config).settings;
    made.needs = std::move(needs);
    return made;
}

TEST(TemplateRuntimes, TheSettingsThenNginxThenTheTemplatesOwnNeeds)
{
    using Needs = std::vector<RuntimeNeed>;
    // The chosen settings win over config, which matters only for what was taken out: php 8.5 in
    // config and nothing chosen leaves a php need with no version, while choosing node 24 drops
    // php. A runtime already listed isn't added again, so python 3.13 stays and the template's
    // 3.12 is passed over.
    const struct {
        const char* name;
        const char* config;
        const char* chosen;  // the settings after the request's choices
        std::vector<TemplateNeed> needs;
        Needs expected;
    } rows[] = {
        {"WordPress",
         R"({"php": "8.4", "database": "mariadb-11.4", "web": "apache"})",
         R"({"php": "8.4", "database": "mariadb-11.4", "web": "apache"})",
         {{"wordpress", ""}},
         {{"php", "8.4"}, {"mariadb", "11.4"}, {"apache", ""}, {"nginx", ""}, {"wordpress", ""}}},
        {"php removed by the request still wants some PHP",
         R"({"php": "8.5"})",
         "{}",
         {},
         {{"php", ""}, {"nginx", ""}}},
        {"unless Node.js is asked for", R"({"php": "8.5"})", R"({"node": "24"})", {}, {{"node", "24"}, {"nginx", ""}}},
        {"no PHP at all", R"({"php": false})", R"({"php": false})", {}, {{"nginx", ""}}},
        {"the newest PHP",
         "{}",
         R"({"php": "newest"})",
         {{"composer", ""}},
         {{"php", ""}, {"nginx", ""}, {"composer", ""}}},
        {"a need already listed",
         R"({"python": "3.13"})",
         R"({"python": "3.13"})",
         {{"python", "3.12"}},
         {{"python", "3.13"}, {"nginx", ""}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto chosen = check_project_settings(row.chosen);
        ASSERT_TRUE(chosen.settings);
        EXPECT_EQ(template_runtimes(with_config(row.config, row.needs), *chosen.settings), row.expected);
    }
}

TEST(TemplateJson, SendsWhatTheWizardShows)
{
    ProjectTemplate made = with_config(R"({"php": "8.4", "root": "public"})", {{"php", "8.4"}, {"composer", ""}});
    made.title = {{"en", "Laravel"}};
    made.description = {{"en", "A new Laravel app"}, {"ar", "x"}};
    made.mark = "L";
    made.mark_bg = "#FDECEA";
    made.mark_fg = "#B3261E";
    made.chips = {"PHP"};
    made.files = {{"a.txt", "a"}};
    made.steps = {{"composer", {"install"}}};
    // The files and steps set above must not show up in the text. Languages come out sorted, ar
    // before en, and a need without a version is sent as its bare name.
    EXPECT_EQ(template_json(made).dump(),
              R"({"id":"t","title":{"en":"Laravel"},"description":{"ar":"x","en":"A new Laravel app"},"mark":"L",)"
              R"("mark_bg":"#FDECEA","mark_fg":"#B3261E","chips":["PHP"],"config":{"php":"8.4","root":"public"},)"
              R"("needs":["php 8.4","composer"],"studio":false})");
}

TEST(ExpandPlaceholders, ReadsOnceFromLeftToRight)
{
    EXPECT_EQ(expand_placeholders({"{dir}/{name}", "{{dir}}", "{name}{dir}", "plain", "{nam}"}, "/p", "x"),
              (std::vector<std::string>{"/p/x", "{/p}", "x/p", "plain", "{nam}"}));
    // Text that was filled in isn't searched again. Replacing {dir} and then {name} in two passes
    // would give x here.
    EXPECT_EQ(expand_placeholders({"{dir}"}, "{name}", "x"), (std::vector<std::string>{"{name}"}));
}

}  // namespace
}  // namespace zephrakon::core
