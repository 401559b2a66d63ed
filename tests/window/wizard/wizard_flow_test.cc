/*
 * Drives the wizard's flow as a window would, with clicks, keys and the primary and Back buttons,
 * and checks the step it reaches and what it asks of its host. The fake host stands for the window
 * and the service: it holds the name field, answers version menus and records created projects,
 * errors and selections. The snapshot is shared with the flow, so a test reports a job's progress
 * by changing it in place. After a change of step the layout is made again, since buttons, items
 * and card columns are read from it.
 */
#include "window/wizard/wizard_flow.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "tests/window/shell/fake_text_measure.h"
#include "tests/window/wizard/fake_wizard_host.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {
namespace {

using test::connected_snapshot;
using test::FakeHost;

// The members are built in this order because the flow is given the host and the snapshot.
class WizardFlowTest : public ::testing::Test {
protected:
    FakeHost host;
    Snapshot snapshot = connected_snapshot();
    WizardFlow flow{host, snapshot};
    test::FakeTextMeasure measure;
    UiFonts fonts;

    void lay_out(std::int32_t width = 1000, std::int32_t height = 700)
    {
        // The direction follows the host's language at the time of the call, so a test that
        // changes host.lang keeps the old layout until it lays out again.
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
    // The refused opening asks for nothing either: runtimes_asked is 1 after the second,
    // successful one.
    host.is_connected = false;
    flow.open_wizard();
    EXPECT_FALSE(flow.open());
    host.is_connected = true;
    open();
    EXPECT_TRUE(flow.open());
    EXPECT_EQ(host.templates_asked, 0);
    EXPECT_EQ(host.runtimes_asked, 1);
    // An error on the template list is enough to ask for the list again. The runtime list is asked
    // for at each opening that succeeds, with or without such an error.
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
    // The name field belongs to the host, so the flow has to hide it on leaving the name step.
    EXPECT_FALSE(host.field_shown);
    ASSERT_EQ(flow.state().menus.size(), 3u);  // PHP, Database, Web server
    lay_out();
    // The fake host answers a version menu with this index, so it has to be set before the menu is
    // activated.
    host.version_answer = 2;  // PHP 8.3 after "Newest installed" and 8.4
    flow.activate({WizardHit::menu, 0});
    host.version_answer = 0;
    flow.activate({WizardHit::menu, 1});  // the database: None
    // The third menu, the web server, isn't touched and goes out with the value it was preset to.
    flow.primary();
    EXPECT_EQ(flow.state().step, WizardStep::making);
    ASSERT_EQ(host.created.size(), 1u);
    EXPECT_EQ(host.created[0].template_id, "blog");
    EXPECT_EQ(host.created[0].name, "blog-2");
    EXPECT_EQ(host.created[0].parent, "/home/u/Zephrakon");
    // "None" is sent as a key without a value and not left out, so the service can tell a database
    // that was declined from one that was never offered.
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
    // Enter does the work of the primary button here and goes on to the name step.
    flow.key(WizardKey::enter);
    lay_out();
    EXPECT_EQ(flow.layout().primary_text, UiTextId::create);
    EXPECT_EQ(flow.layout().step_names.size(), 2u);
    // With no versions to pick, the primary button of the name step creates the project directly,
    // and the request carries an empty version map.
    flow.primary();
    ASSERT_EQ(host.created.size(), 1u);
    EXPECT_TRUE(host.created[0].versions.empty());
    // The snapshot holds no word of the job yet, but asking for it is enough to be busy.
    EXPECT_TRUE(flow.busy());
    lay_out();
    EXPECT_TRUE(flow.layout().primary.empty());
    flow.key(WizardKey::escape);
    flow.activate({WizardHit::cancel, -1});
    EXPECT_TRUE(flow.open());  // nothing closes it while the job runs
    // The job ends here. Enter, which did nothing useful while it ran, now closes the wizard and
    // has the host select the new project.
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
    // Capitals and a space break the rule for names. The flow stays on the step and gives the
    // reason to the host, with no project asked for.
    host.field = "My Shop";
    flow.primary();
    EXPECT_EQ(flow.state().step, WizardStep::name_and_folder);
    EXPECT_EQ(host.errors, (std::vector<std::string>{"Lower-case letters, digits and -, not at the start or end"}));
    host.field = "shop";
    flow.primary();
    // Back from the versions returns to the name step with the typed name in the field again. The
    // second Back leaves the name in the state as well.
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
    // Eight cards in rows of four. Down adds 4: 2 becomes 6, and 6 would become 10 and is held at
    // 7. Up takes 4 away and is held at 0, so from card 1 it lands on card 0. Right adds 1 in
    // English and takes 1 away in Arabic.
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
        // Choosing the card by a click sets both the start of the walk and the focus.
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
    // The order in which Tab visits the name step; WizardItem's -1 goes with items that have no
    // index.
    const std::vector<WizardItem> order{{WizardHit::name, -1},
                                        {WizardHit::browse, -1},
                                        {WizardHit::cancel, -1},
                                        {WizardHit::back, -1},
                                        {WizardHit::primary, -1}};
    EXPECT_EQ(flow.items(), order);
    host.field_focused = true;
    // The focus starts on the name, so the first Tab reaches index 1, and the fifth gives 5 % 5 =
    // 0, the name again.
    for (std::size_t i = 1; i <= order.size(); ++i) {
        flow.tab(false);
        EXPECT_EQ(flow.focused_item(), order[i % order.size()]);
    }
    EXPECT_TRUE(host.field_focused);
    // Backwards from the first item goes to the last. The keyboard leaves the host's text field at
    // the same time, or Space below would be typed into the name.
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
    // The static template has no versions step, so Back from the failed creation leads to the
    // name, where the reason can be dealt with.
    flow.activate({WizardHit::back, -1});
    EXPECT_EQ(flow.state().step, WizardStep::name_and_folder);
    flow.close();
    open();
    flow.activate({WizardHit::from_backup, -1});
    // Choosing a backup closes this wizard and passes the user on to the host.
    EXPECT_FALSE(flow.open());
    EXPECT_EQ(host.backups, 1);
}

// The runtime list comes with one snapshot only; the Versions step, made later, still knows what
// it offered and so never preselects a series this machine can't get.
TEST_F(WizardFlowTest, TheVersionsStepPrefersWhatTheListOffersAfterTheListHasPassed)
{
    // One template takes the place of the usual ones, so it is card 0 and chosen at the start. It
    // asks for PHP 8.5, which is neither installed nor offered below.
    snapshot.templates = client::read_template_entries(
        nlohmann::json::parse(R"([{"id": "shop", "title": {"en": "Shop"}, "config": {"php": "8.5"}}])"));
    snapshot.installed_runtimes = {{"php", {"8.2.37"}}};
    flow.on_snapshot();
    open();
    snapshot.runtime_list = nlohmann::json::parse(
        R"({"list": {"sequence": 3}, "available": [{"name": "php", "version": "8.2.37", "variant": ""}]})");
    // The flow must take what it needs during this call, because the list is gone from the
    // snapshot on the next line.
    flow.on_snapshot();
    snapshot.runtime_list.reset();  // the next snapshot has none
    flow.on_snapshot();
    flow.primary();
    lay_out();
    flow.primary();
    ASSERT_EQ(flow.state().step, WizardStep::versions);
    ASSERT_FALSE(flow.state().menus.empty());
    const auto& php = flow.state().menus[0];
    ASSERT_LT(php.chosen, php.choices.size());
    // The template's 8.5 isn't in the list, so the choice falls on the series of 8.2.37, written
    // as "8.2".
    EXPECT_EQ(php.choices[php.chosen].value, std::optional<std::string>("8.2"));
    // A refresh that failed carries no list: what was offered before still holds.
    snapshot.runtime_list = nlohmann::json::parse(R"({"list": null, "list_error": "couldn't connect"})");
    flow.on_snapshot();
    lay_out();
    flow.primary();
    ASSERT_EQ(host.created.size(), 1u);
    EXPECT_EQ(host.created[0].versions.at("php"), std::optional<std::string>("8.2"));
}

// The record of the last project's job stays in the snapshot after its wizard closed; the next
// wizard's name and Versions steps still offer Back.
TEST_F(WizardFlowTest, ASecondWizardOfTheRunHasBackOnItsLaterSteps)
{
    open();
    flow.activate({WizardHit::card, 1});
    flow.primary();
    flow.primary();
    // This record is left in place for the rest of the test. While the wizard is still on its own
    // making step, it does take Back away.
    snapshot.create_job.state = "done";
    snapshot.create_job.project = "static";
    snapshot.create_job.ended = true;
    lay_out();
    EXPECT_TRUE(flow.layout().back.empty());
    flow.close();
    open();
    flow.primary();  // the blog template: name, then versions
    lay_out();
    ASSERT_EQ(flow.state().step, WizardStep::name_and_folder);
    EXPECT_FALSE(flow.layout().back.empty());
    flow.primary();
    lay_out();
    ASSERT_EQ(flow.state().step, WizardStep::versions);
    EXPECT_FALSE(flow.layout().back.empty());
    // Back has to be among the items as well as in the layout, since Tab walks the items.
    const auto items = flow.items();
    EXPECT_NE(std::find(items.begin(), items.end(), WizardItem{WizardHit::back, -1}), items.end());
}

}  // namespace
}  // namespace zephrakon::window
