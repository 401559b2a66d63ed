#include "window/wizard/wizard_flow.h"

#include <gtest/gtest.h>

#include "tests/window/shell/fake_text_measure.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {
namespace {

using nlohmann::json;

struct Sent {
    std::string template_id, name, parent;
    std::map<std::string, std::optional<std::string>> versions;
};

class FakeHost final : public WizardHost {
public:
    bool is_connected = true;
    UiLanguage lang = UiLanguage::english;
    int templates_asked = 0;
    int runtimes_asked = 0;
    std::vector<Sent> created;
    std::string field;
    bool field_shown = false;
    bool field_focused = false;
    std::vector<std::string> errors;
    std::optional<std::size_t> version_answer;
    std::optional<std::string> folder_answer;
    std::vector<std::string> selected;
    int backups = 0;

    bool connected() const override { return is_connected; }
    UiLanguage language() const override { return lang; }
    void list_templates() override { ++templates_asked; }
    void list_runtimes() override { ++runtimes_asked; }
    void create_project(const std::string& t, const std::string& n, const std::string& p,
                        const std::map<std::string, std::optional<std::string>>& v) override
    {
        created.push_back({t, n, p, v});
    }
    std::string name_text() const override { return field; }
    void set_name_text(const std::string& text) override { field = text; }
    void show_name_field(bool shown) override { field_shown = shown; }
    void focus_name_field() override { field_focused = true; }
    bool name_field_focused() const override { return field_focused; }
    void focus_window() override { field_focused = false; }
    void show_error(std::string_view text) override { errors.emplace_back(text); }
    void dismiss_error() override { }
    std::optional<std::string> pick_folder(std::string_view) override { return folder_answer; }
    std::optional<std::size_t> pick_version(std::size_t, const VersionRow&, std::size_t) override
    {
        return version_answer;
    }
    void select_made_project(const std::string& name) override { selected.push_back(name); }
    void add_existing_folder() override { }
    void start_from_backup() override { ++backups; }
    void show_focus_cues() override { }
    void relayout() override { }
    void repaint() override { }
};

// A blog that asks for PHP 8.3 and a database, and a static site that asks for nothing.
Snapshot connected_snapshot()
{
    Snapshot snapshot;
    snapshot.state = ConnectionState::connected;
    snapshot.projects_dir = "/home/u/Zephrakon";
    snapshot.templates_loaded = true;
    snapshot.templates = json::parse(R"({"templates": [
        {"id": "blog", "title": {"en": "Blog"}, "config": {"php": "8.3", "database": "mariadb-11.4"}},
        {"id": "static", "title": {"en": "Static site"}},
        {"id": "c", "title": {"en": "C"}}, {"id": "d", "title": {"en": "D"}}, {"id": "e", "title": {"en": "E"}},
        {"id": "f", "title": {"en": "F"}}, {"id": "g", "title": {"en": "G"}}, {"id": "h", "title": {"en": "H"}}]})");
    snapshot.installed_runtimes = {{"php", {"8.4.1", "8.3.9"}}, {"mariadb", {"11.4.2"}}};
    ProjectInfo blog;
    blog.name = "blog";
    snapshot.projects = {blog};
    return snapshot;
}

class WizardFlowTest : public ::testing::Test {
protected:
    FakeHost host;
    Snapshot snapshot = connected_snapshot();
    WizardFlow flow{host, snapshot};
    test::FakeTextMeasure measure;
    UiFonts fonts;

    void lay_out(std::int32_t width = 1000, std::int32_t height = 700)
    {
        WizardGeometry g{width, height, 96, is_rtl(host.lang), &measure, &fonts, host.lang};
        flow.set_layout(lay_out_wizard(g, flow.inputs()));
    }
    void open()
    {
        flow.open_wizard();
        lay_out();
    }
};

TEST_F(WizardFlowTest, OpensOnlyWhileConnectedAndAsksForTemplatesOnlyWhenItHasNone)
{
    host.is_connected = false;
    flow.open_wizard();
    EXPECT_FALSE(flow.open());
    host.is_connected = true;
    open();
    EXPECT_TRUE(flow.open());
    EXPECT_EQ(host.templates_asked, 0);
    EXPECT_EQ(host.runtimes_asked, 1);
    snapshot.templates_error = "no list";
    flow.open_wizard();
    EXPECT_EQ(host.templates_asked, 1);
    EXPECT_EQ(host.runtimes_asked, 2);
}

TEST_F(WizardFlowTest, ATemplateWithVersionsGoesThroughThreeStepsAndSendsThePicks)
{
    open();
    flow.primary();
    EXPECT_EQ(flow.state().step, WizardStep::name_and_folder);
    EXPECT_EQ(host.field, "blog-2");  // "blog" is taken
    EXPECT_TRUE(host.field_shown);
    EXPECT_EQ(flow.state().folder, "/home/u/Zephrakon");
    lay_out();
    flow.primary();
    ASSERT_EQ(flow.state().step, WizardStep::versions);
    EXPECT_FALSE(host.field_shown);
    ASSERT_EQ(flow.state().menus.size(), 3u);  // PHP, Database, Web server
    lay_out();
    host.version_answer = 2;  // PHP 8.3 after "Newest installed" and 8.4
    flow.activate({WizardHit::menu, 0});
    host.version_answer = 0;
    flow.activate({WizardHit::menu, 1});  // the database: None
    flow.primary();
    EXPECT_EQ(flow.state().step, WizardStep::making);
    ASSERT_EQ(host.created.size(), 1u);
    EXPECT_EQ(host.created[0].template_id, "blog");
    EXPECT_EQ(host.created[0].name, "blog-2");
    EXPECT_EQ(host.created[0].parent, "/home/u/Zephrakon");
    std::map<std::string, std::optional<std::string>> expected{
        {"database", std::nullopt}, {"php", "8.3"}, {"web", "nginx"}};
    EXPECT_EQ(host.created[0].versions, expected);
}

TEST_F(WizardFlowTest, ATemplateWithoutVersionsIsMadeFromTheNameStep)
{
    open();
    flow.activate({WizardHit::card, 1});
    EXPECT_EQ(flow.state().card, 1u);
    EXPECT_EQ(flow.state().step, WizardStep::template_choice);  // a click only chooses
    flow.key(WizardKey::enter);
    lay_out();
    EXPECT_EQ(flow.layout().primary_text, UiTextId::create);
    EXPECT_EQ(flow.layout().step_names.size(), 2u);
    flow.primary();
    ASSERT_EQ(host.created.size(), 1u);
    EXPECT_TRUE(host.created[0].versions.empty());
    EXPECT_TRUE(flow.busy());
    lay_out();
    EXPECT_TRUE(flow.layout().primary.empty());
    flow.key(WizardKey::escape);
    flow.activate({WizardHit::cancel, -1});
    EXPECT_TRUE(flow.open());  // nothing closes it while the job runs
    snapshot.create_job.state = "done";
    snapshot.create_job.project = "static";
    snapshot.create_job.ended = true;
    flow.key(WizardKey::enter);
    EXPECT_FALSE(flow.open());
    EXPECT_EQ(host.selected, (std::vector<std::string>{"static"}));
}

TEST_F(WizardFlowTest, ABadNameStaysOnTheNameStepAndBackKeepsTheName)
{
    open();
    flow.primary();
    host.field = "My Shop";
    flow.primary();
    EXPECT_EQ(flow.state().step, WizardStep::name_and_folder);
    EXPECT_EQ(host.errors, (std::vector<std::string>{"Lower-case letters, digits and -, not at the start or end"}));
    host.field = "shop";
    flow.primary();
    flow.back();
    EXPECT_EQ(flow.state().step, WizardStep::name_and_folder);
    EXPECT_EQ(host.field, "shop");
    flow.back();
    EXPECT_EQ(flow.state().step, WizardStep::template_choice);
    EXPECT_EQ(flow.state().name, "shop");
    flow.primary();
    EXPECT_EQ(host.field, "blog-2");  // the proposal comes anew
}

TEST_F(WizardFlowTest, ArrowKeysWalkTheCardsByColumnsAndReverseInArabic)
{
    open();  // 1000 wide: (944 - 56 + 12) / 192 = 4 columns
    ASSERT_EQ(flow.layout().columns, 4);
    struct Row {
        const char* name;
        UiLanguage language;
        std::size_t from;
        WizardKey key;
        std::size_t expected;
    } rows[] = {
        {"down from the third", UiLanguage::english, 2, WizardKey::down, 6},
        {"down from the seventh is clamped", UiLanguage::english, 6, WizardKey::down, 7},
        {"right on the last stays", UiLanguage::english, 7, WizardKey::right, 7},
        {"up from the second stays in the first row", UiLanguage::english, 1, WizardKey::up, 0},
        {"right goes back in Arabic", UiLanguage::arabic, 3, WizardKey::right, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        host.lang = row.language;
        flow.activate({WizardHit::card, static_cast<int>(row.from)});
        flow.key(row.key);
        EXPECT_EQ(flow.state().card, row.expected);
        EXPECT_EQ(flow.focused_item(), (WizardItem{WizardHit::card, static_cast<int>(row.expected)}));
    }
}

TEST_F(WizardFlowTest, TabWalksTheNameStepAndWraps)
{
    open();
    flow.primary();
    lay_out();
    const std::vector<WizardItem> order{{WizardHit::name, -1},
                                        {WizardHit::browse, -1},
                                        {WizardHit::cancel, -1},
                                        {WizardHit::back, -1},
                                        {WizardHit::primary, -1}};
    EXPECT_EQ(flow.items(), order);
    host.field_focused = true;
    for (std::size_t i = 1; i <= order.size(); ++i) {
        flow.tab(false);
        EXPECT_EQ(flow.focused_item(), order[i % order.size()]);
    }
    EXPECT_TRUE(host.field_focused);
    flow.tab(true);
    EXPECT_EQ(flow.focused_item(), order.back());
    EXPECT_FALSE(host.field_focused);
    flow.key(WizardKey::space);  // Space on Back goes back... here on Next it goes on
    EXPECT_EQ(flow.state().step, WizardStep::versions);
}

TEST_F(WizardFlowTest, AFailedJobOffersBackAndCloseAndTheButtonsLeadOut)
{
    open();
    flow.activate({WizardHit::card, 1});
    flow.primary();
    flow.primary();
    snapshot.create_job.state = "failed";
    snapshot.create_job.error = "The folder exists";
    snapshot.create_job.ended = true;
    lay_out();
    EXPECT_EQ(flow.layout().primary_text, UiTextId::wizard_close);
    EXPECT_FALSE(flow.layout().back.empty());
    flow.activate({WizardHit::back, -1});
    EXPECT_EQ(flow.state().step, WizardStep::name_and_folder);
    flow.close();
    open();
    flow.activate({WizardHit::from_backup, -1});
    EXPECT_FALSE(flow.open());
    EXPECT_EQ(host.backups, 1);
}

}  // namespace
}  // namespace zephrakon::window
