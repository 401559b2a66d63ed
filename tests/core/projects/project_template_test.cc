/*
 * Tests how catalogue entries in JSON become project templates. parse_template checks one entry
 * and gives the template or a refusal, and parse_templates runs over a whole list, turning bad or
 * repeated entries into warnings and sorting the rest. The tests read the built-in catalogue, then
 * break a minimal valid entry from tile one way at a time, then try file paths and whole lists. An
 * entry's config follows the rules of zephrakon.json, but more strictly.
 */
#include "core/projects/project_template.h"

#include <functional>

#include <gtest/gtest.h>

#include "core/projects/builtin_templates.h"
#include "tests/support/refusal_kept.h"

namespace zephrakon::core {
namespace {

using nlohmann::ordered_json;

// The smallest entry that passes.
ordered_json tile(const std::string& id, int order = 0)
{
    // nlohmann reads a braced list of pairs that each start with a string as an object, so the
    // title is {"en": "App"}. The two colours use capital and small hex digits, as both are
    // allowed.
    return {{"id", id},    {"order", order},       {"title", {{"en", "App"}}}, {"description", {{"en", "An app"}}},
            {"mark", "A"}, {"mark_bg", "#E8EAF6"}, {"mark_fg", "#3949ab"}};
}

TEST(ParseTemplate, TheBuiltInCatalogueIsReadWhole)
{
    std::vector<std::string> warnings;
    // A catalogue that parses without warnings has had no entry skipped, so the list of ids below
    // covers all of it.
    const auto templates = parse_templates(ordered_json::parse(builtin_templates_json()), warnings);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    std::vector<std::string> ids;
    std::vector<std::string> studio;
    for (const auto& entry : templates) {
        ids.push_back(entry.id);
        if (entry.studio)
            studio.push_back(entry.id);
    }
    // The indexes used below (0, 2, 3 and 6) rely on this order, so a template added or moved in
    // the catalogue means changing them too.
    EXPECT_EQ(ids,
              (std::vector<std::string>{"php-app", "zephcms", "laravel", "wordpress", "node-app", "python-app",
                                        "static-site", "database-only"}));
    EXPECT_EQ(studio, (std::vector<std::string>{"zephcms"}));

    const ProjectTemplate& laravel = templates[2];
    // ordered_json keeps members in the order they were written, which is why the dump can be
    // compared as text. The template holds this JSON next to the parsed settings.
    EXPECT_EQ(laravel.config.dump(), R"({"php":"8.4","database":"mariadb-11.4","root":"public"})");
    EXPECT_EQ(laravel.settings.php, "8.4");
    // A need written without a version has an empty one.
    EXPECT_EQ(laravel.needs, (std::vector<TemplateNeed>{{"composer", ""}}));
    ASSERT_EQ(laravel.steps.size(), 1u);
    EXPECT_EQ(laravel.steps[0].tool, "composer");
    EXPECT_EQ(laravel.steps[0].args.back(), "{dir}");
    EXPECT_TRUE(laravel.env);
    const ProjectTemplate& wordpress = templates[3];
    EXPECT_EQ(wordpress.copy, "wordpress");
    EXPECT_TRUE(wordpress.wordpress);
    EXPECT_EQ(wordpress.settings.web, WebServer::apache);
    // A template with nothing to set still has an object here, not null.
    EXPECT_EQ(templates[6].config, ordered_json::object());
    EXPECT_EQ(templates[0].files[0].path, "public/index.php");
}

TEST(ParseTemplate, EveryRuleHasItsMessage)
{
    struct Row {
        const char* name;
        std::function<void(ordered_json&)> change;
        std::string error;
    };
    // Each change breaks an entry that is otherwise valid, so the expected message can't come from
    // another rule. The fractional order shows that a number isn't enough: it has to be whole.
    const Row rows[] = {
        {"not an object", [](ordered_json& e) { e = ordered_json::array(); }, "isn't an object"},
        {"id with a leading dash", [](ordered_json& e) { e["id"] = "-app"; }, "has no usable id"},
        {"id with capitals", [](ordered_json& e) { e["id"] = "App"; }, "has no usable id"},
        {"id of 33 characters", [](ordered_json& e) { e["id"] = std::string(33, 'a'); }, "has no usable id"},
        {"fractional order", [](ordered_json& e) { e["order"] = 10.5; }, "has a bad order"},
        {"order too high", [](ordered_json& e) { e["order"] = 10001; }, "has a bad order"},
        {"no title", [](ordered_json& e) { e.erase("title"); }, "has no title"},
        {"title only in Arabic",
         [](ordered_json& e) {
             e["title"] = {{"ar", "تطبيق"}};
         },
         "has no English title"},
        {"empty English description", [](ordered_json& e) { e["description"]["en"] = ""; },
         "has a bad description in en"},
        {"Kurdish title too long", [](ordered_json& e) { e["title"]["ku"] = std::string(301, 'k'); },
         "has a bad title in ku"},
        {"mark of five", [](ordered_json& e) { e["mark"] = "ABCDE"; }, "has no usable mark"},
        {"short colour", [](ordered_json& e) { e["mark_bg"] = "#fff"; }, "has no usable mark_bg"},
        {"no foreground", [](ordered_json& e) { e.erase("mark_fg"); }, "has no usable mark_fg"},
        {"seven chips", [](ordered_json& e) { e["chips"] = ordered_json(std::vector<std::string>(7, "PHP")); },
         "has bad chips"},
        {"config a text", [](ordered_json& e) { e["config"] = "php 8.4"; }, "has a config that isn't an object"},
        {"config with a bad version",
         [](ordered_json& e) {
             e["config"] = {{"php", "eight"}};
         },
         "has a config zephrakon.json doesn't accept"},
        {"config with an unknown key",
         [](ordered_json& e) {
             // In a project's own file an unknown key is only a warning, but in a template it
             // refuses the entry.
             e["config"] = {{"colour", "red"}};
         },
         "has a config zephrakon.json doesn't accept"},
        {"config with a command",
         [](ordered_json& e) {
             // Both members are valid settings on their own; a command is refused because it comes
             // from a template.
             e["config"] = {{"node", "20"}, {"command", "npm start"}};
         },
         "has a config with a command"},
        {"needs a text", [](ordered_json& e) { e["needs"] = "composer"; }, "has bad needs"},
        {"needs a number", [](ordered_json& e) { e["needs"] = {5}; }, "has bad needs"},
        {"need of no version", [](ordered_json& e) { e["needs"] = {"php 8.x"}; }, "has a bad need \"php 8.x\""},
        {"copies what it doesn't need",
         [](ordered_json& e) {
             // A runtime can be copied only if needs lists it too. Here needs has composer alone,
             // so copying wordpress is refused.
             e["needs"] = {"composer"};
             e["copy"] = "wordpress";
         },
         "copies a runtime it doesn't need"},
        {"file above the project",
         [](ordered_json& e) {
             // The braces are, from the outside in, the list of files, one file object and its
             // pairs. The path is refused although src/../x would still end up inside the project:
             // a ".." part is enough.
             e["files"] = {{{"path", "src/../x"}, {"text", ""}}};
         },
         "has a bad file"},
        {"file without text",
         [](ordered_json& e) {
             e["files"] = {{{"path", "index.html"}}};
         },
         "has a bad file"},
        {"unknown tool",
         [](ordered_json& e) {
             e["steps"] = {{{"tool", "bash"}, {"args", ordered_json::array()}}};
         },
         "has a bad step"},
        {"step without arguments",
         [](ordered_json& e) {
             e["steps"] = {{{"tool", "npm"}}};
         },
         "has a bad step"},
        {"argument with a line feed",
         [](ordered_json& e) {
             e["steps"] = {{{"tool", "npm"}, {"args", {"install\n"}}}};
         },
         "has a bad step argument"},
        {"env as a text", [](ordered_json& e) { e["env"] = "yes"; }, "has a bad env"},
        {"studio as a number", [](ordered_json& e) { e["studio"] = 1; }, "has a bad studio"},
        {"database settings without a database", [](ordered_json& e) { e["env"] = true; },
         "writes database settings but has no database"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row starts from a new entry, so changes don't add up.
        ordered_json entry = tile("app");
        row.change(entry);
        std::string error;
        EXPECT_FALSE(test::kept(parse_template(entry), error));
        EXPECT_EQ(error, row.error);
    }

    ordered_json entry = tile("app");
    entry["title"]["fr"] = 5;  // languages other than en, ar and ku are ignored
    // This entry meets the rules that the rows above break: wordpress is among the needs, so it
    // may be copied, and "php 8.4" splits at the space into a name and a version.
    entry["needs"] = {"php 8.4", "wordpress"};
    entry["copy"] = "wordpress";
    entry["config"] = {{"php", "8.4"}, {"database", "mariadb-11.4"}};
    entry["wordpress"] = true;
    entry["steps"] = {{{"tool", "composer"}, {"args", {"create-project", "{dir}/{name}"}}}};
    std::string error;
    const auto parsed = test::kept(parse_template(entry), error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->title, (std::map<std::string, std::string>{{"en", "App"}}));
    EXPECT_EQ(parsed->needs, (std::vector<TemplateNeed>{{"php", "8.4"}, {"wordpress", ""}}));
    EXPECT_EQ(parsed->settings.database, (DatabaseChoice{"mariadb", "11.4"}));
}

TEST(ParseTemplate, PathsStayInsideTheProjectOnEveryFileSystem)
{
    // Windows reserves device names such as con, com1 and lpt9 in any case and with any extension,
    // and drops a dot at the end of a name, so such paths are refused on all systems. The whole
    // stem has to match: com10.txt and console.log are accepted below. Spaces are refused here,
    // though a project's root may contain them.
    for (const char* path :
         {"src/../x", "a/b.", "con.txt", "Com1", "lpt9.log", "/etc/x", "a/", "a//b", "./a", "a b", "a\\b", ""}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(is_safe_template_path(path));
    }
    for (const char* path : {"public/index.php", "LICENSE", "com10.txt", "console.log", ".env", "a_b-c/D.E"}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(is_safe_template_path(path));
    }
    // 200 characters is the longest path accepted.
    EXPECT_TRUE(is_safe_template_path(std::string(200, 'a')));
    EXPECT_FALSE(is_safe_template_path(std::string(201, 'a')));
}

TEST(ParseTemplates, SkipsRepeatsAndSortsByOrder)
{
    std::vector<std::string> warnings;
    // A catalogue that isn't a list gives no templates and no warning.
    EXPECT_TRUE(parse_templates(ordered_json::object(), warnings).empty());
    EXPECT_TRUE(warnings.empty());

    // Entries are numbered from 0 in the warnings. The second b is skipped although its order, 5,
    // is lower, because the first one read keeps the id. That leaves b at 20 and a and c at 10;
    // equal orders keep their place in the list, so the result is a, c, b.
    const ordered_json catalogue = {tile("b", 20), tile("a", 10), tile("b", 5), 7, tile("c", 10)};
    const auto templates = parse_templates(catalogue, warnings);
    std::vector<std::string> ids;
    for (const auto& entry : templates)
        ids.push_back(entry.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_EQ(warnings,
              (std::vector<std::string>{"template entry 2 repeats the id b and was skipped",
                                        "template entry 3 isn't an object and was skipped"}));

    // Of 70 valid entries with different ids, 64 are kept and the rest are left out without a
    // warning.
    ordered_json many = ordered_json::array();
    for (int index = 0; index < 70; ++index)
        many.push_back(tile("t" + std::to_string(index)));
    warnings.clear();
    EXPECT_EQ(parse_templates(many, warnings).size(), 64u);
    EXPECT_TRUE(warnings.empty());
}

}  // namespace
}  // namespace zephrakon::core
