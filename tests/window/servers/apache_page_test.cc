/*
 * Drives the Apache page through its public calls, with fakes in place of the frame, the text box,
 * the menu and the leave question. A command or a save makes the page send a request, which the
 * fixture records under a new id; the test then answers it through a snapshot holding that id, and
 * looks at the edits, notices and items that result. The answer has to come after the request,
 * since the page matches the two by id. A layout follows each answer because cells and boxes are
 * looked up afterwards.
 */
#include "window/servers/apache_page.h"

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "core/protocol/methods.h"
#include "tests/window/servers/fake_edit_line.h"
#include "tests/window/servers/stray_request.h"
#include "tests/window/settings/fake_settings_host.h"
#include "tests/window/shell/fake_text_measure.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {
namespace {

using nlohmann::json;
namespace methods = core::protocol::methods;

// One request as the page sent it, with the id its answer must carry.
struct Sent {
    std::string method;
    json params;
    RequestId id = 0;
};

// The page over a fake frame; records the requests, the questions, the menus and the files opened.
struct Fixture {
    test::FakeSettingsHost host;
    std::vector<Sent> sent;
    // The first request gets id 1, which leaves 0 free to mean "the last one sent" in reply().
    RequestId last_id = 0;
    std::map<std::string, RequestId> last_of;  // by method: the id of the last one sent
    std::vector<std::string> opened;
    std::vector<std::string> questions;
    std::vector<std::uint64_t> window_keys;
    LeaveAnswer answer = LeaveAnswer::cancel;
    // The index the fake menu returns; without a value it acts like a menu closed with no pick.
    std::optional<std::size_t> menu_pick;
    std::vector<std::string> menu_labels;
    std::size_t menu_checked = 0;
    // Not owned: the page's edit box holds the control, and this pointer is good just as long as
    // the box keeps it.
    test::FakeEditLine* line = nullptr;
    // Declared last so that it is destroyed first, while the host it refers to and the records its
    // callbacks write to still exist.
    std::unique_ptr<ApachePage> page;

    // The callbacks capture this, so a fixture must stay where it was built; a copy or a move
    // would leave them pointing at the old one.
    Fixture()
    {
        host.page = 5;
        ApacheSystem system;
        system.send = [this](client::Request request) {
            sent.push_back({std::string(request.method), std::move(request.params), ++last_id});
            last_of[std::string(request.method)] = last_id;
            return last_id;
        };
        system.open_file = [this](const std::string& path) -> base::Result<void> {
            opened.push_back(path);
            return {};
        };
        system.make_box = [this](EditBox& box, std::int32_t id, KeyCallback key) {
            auto control = std::make_unique<test::FakeEditLine>();
            // The raw pointer is taken before the control is moved into the box, because the
            // unique_ptr is empty afterwards.
            line = control.get();
            box.attach(std::move(control), id, {}, false, std::move(key));
        };
        system.ask = [this](const std::string& question) {
            questions.push_back(question);
            return answer;
        };
        system.choose = [this](const std::vector<std::string>& labels, std::size_t checked, const Rect&) {
            menu_labels = labels;
            menu_checked = checked;
            return menu_pick;
        };
        system.window_key = [this](std::uint64_t key) { window_keys.push_back(key); };
        page = std::make_unique<ApachePage>(host, std::move(system));
    }

    // Answers request `id`; 0 answers the last one of the method sent.
    void reply(std::string_view method, std::optional<json> result, std::string error = {}, RequestId id = 0)
    {
        MethodResult record;
        record.method = std::string(method);
        // The id decides whether the page takes the answer. A method that was not sent yet has no
        // entry in last_of, so the lookup adds one with id 0.
        record.request = id != 0 ? id : last_of[std::string(method)];
        record.result = std::move(result);
        record.error = std::move(error);
        // Replaces the earlier results, so a snapshot delivers this one answer and doesn't repeat
        // old ones.
        host.snapshot_value.method_results = {record};
        page->on_snapshot(host.snapshot_value, false);
        (void)page->layout({0, 800, 0});
    }

    // Brings the page to a loaded card, then forgets the load's request and notices so that a test
    // counts from zero. Ids keep rising and last_of is kept.
    void open(const json& result)
    {
        page->on_entry();
        reply(methods::ApacheGet, result);
        sent.clear();
        host.notices.clear();
    }

    [[nodiscard]] std::int32_t cell_of(std::string_view name) const
    {
        // Walks the cells until one has no module name, which marks the end of the grid. It sees
        // the cells of the current layout, so a module hidden behind the "show all" link gives -1.
        for (std::int32_t cell = 0; !page->cell_module(cell).empty(); ++cell) {
            if (page->cell_module(cell) == name)
                return cell;
        }
        return -1;
    }

    // Goes through the same command as a click on the cell, so locked modules are refused by the
    // page and not by the test.
    void toggle(std::string_view name) { page->command({item_kind::apache_module, -1, cell_of(name)}); }
};

// One module that is on, one that is off and one that is locked off. The restarting flag affects
// which notice follows a save.
json sample(bool restarting = false)
{
    auto result = json::parse(R"({"version": "2.4.62", "versions": ["2.4.62"], "used_by": ["shop"],
        "running": true, "modules": [{"name": "rewrite", "on": true}, {"name": "expires"},
        {"name": "ssl", "kind": "off", "why": "https"}]})");
    result["restarting"] = restarting;
    return result;
}

TEST(ApachePage, OpeningLoadsAndAModuleSwitchSavesAsOneRequest)
{
    Fixture fixture;
    fixture.page->on_entry();
    ASSERT_EQ(fixture.sent.size(), 1u);
    EXPECT_EQ(fixture.sent[0].method, "apache.get");
    fixture.reply(methods::ApacheGet, sample());
    ASSERT_TRUE(fixture.page->card().has_value());
    EXPECT_FALSE(fixture.page->loading());
    fixture.sent.clear();
    fixture.toggle("expires");
    // ssl is of kind off, so this leaves no trace in the edits, and the request below holds
    // expires alone.
    fixture.toggle("ssl");
    EXPECT_EQ(fixture.page->edits().modules, (std::map<std::string, bool>{{"expires", true}}));
    ASSERT_TRUE(fixture.page->save());
    ASSERT_EQ(fixture.sent.size(), 1u);
    EXPECT_EQ(fixture.sent[0].method, "apache.set");
    EXPECT_EQ(fixture.sent[0].params, json::parse(R"({"modules": {"expires": true}})"));
    // A second Save while the first is on its way sends nothing.
    EXPECT_FALSE(fixture.page->save());
    EXPECT_EQ(fixture.sent.size(), 1u);
    // The answer to a save is itself a card. The edits are dropped on success although this card
    // still shows expires as off, and its restarting flag selects the notice about a restart.
    fixture.reply(methods::ApacheSet, sample(true));
    EXPECT_FALSE(fixture.page->edits().pending());
    EXPECT_FALSE(fixture.page->saving());
    ASSERT_FALSE(fixture.host.notices.empty());
    EXPECT_EQ(fixture.host.notices.back(),
              std::make_pair(std::string("Saved. Apache is restarting with them."), false));
}

// A save can fail before sending, when the connection is down, or after it, when the service
// refuses. The edits survive both, and the true in the notice pair marks an error where a success
// has false.
TEST(ApachePage, AFailedSaveKeepsTheEditsAndSayingSoWhileDisconnectedSendsNothing)
{
    Fixture fixture;
    fixture.open(sample());
    fixture.toggle("expires");
    fixture.host.connected_value = false;
    EXPECT_FALSE(fixture.page->save());
    EXPECT_TRUE(fixture.sent.empty());
    EXPECT_EQ(fixture.host.notices.back(),
              std::make_pair(std::string("Couldn't save: Zephrakon stopped answering. Trying again…"), true));
    fixture.host.connected_value = true;
    // The module isn't switched again here: the save works because the disconnected attempt left
    // the edit in place.
    ASSERT_TRUE(fixture.page->save());
    fixture.reply(methods::ApacheSet, std::nullopt, "Apache refused it");
    EXPECT_TRUE(fixture.page->edits().pending());
    EXPECT_EQ(fixture.host.notices.back(), std::make_pair(std::string("Couldn't save: Apache refused it"), true));
}

// Leaving with pending edits asks first: Cancel stays, Don't save drops them, Save waits for the
// save's answer and then opens the page that was asked for.
TEST(ApachePage, LeaveQuestionWithPendingEdits)
{
    {
        // With nothing edited the page lets go at once and asks no question.
        Fixture fixture;
        fixture.open(sample());
        EXPECT_TRUE(fixture.page->may_leave(LeaveReason::switch_page));
        EXPECT_TRUE(fixture.questions.empty());
    }
    struct Row {
        const char* name;
        LeaveAnswer answer;
        bool leaves;
        bool edits_stay;
        std::size_t sent;
    };
    // Save also returns false at first, like Cancel, because the page must stay until the answer
    // arrives; the one request sent is what tells the two apart.
    const Row rows[] = {
        {"cancel", LeaveAnswer::cancel, false, true, 0},
        {"don't save", LeaveAnswer::dont_save, true, false, 0},
        {"save", LeaveAnswer::save, false, true, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture fixture;
        fixture.open(sample());
        fixture.toggle("expires");
        fixture.answer = row.answer;
        // The page the user is heading for. It has to be set before may_leave, and the successful
        // save must open this same number.
        fixture.host.requested = 7;
        EXPECT_EQ(fixture.page->may_leave(LeaveReason::switch_page), row.leaves);
        EXPECT_EQ(fixture.questions, std::vector<std::string>{"Save your changes to Apache?"});
        EXPECT_EQ(fixture.page->edits().pending(), row.edits_stay);
        EXPECT_EQ(fixture.sent.size(), row.sent);
        // The search box is gone once the page has agreed to leave and still there while it stays.
        EXPECT_EQ(fixture.page->search_box() == nullptr, row.leaves);
        if (row.answer != LeaveAnswer::save)
            continue;
        // While the save is on its way, leaving is refused without a question.
        EXPECT_FALSE(fixture.page->may_leave(LeaveReason::switch_page));
        EXPECT_EQ(fixture.questions.size(), 1u);
        // No page opens on the strength of the request alone; the answer below is what triggers
        // it.
        EXPECT_TRUE(fixture.host.opened_pages.empty());
        fixture.reply(methods::ApacheSet, sample());
        EXPECT_EQ(fixture.host.opened_pages, std::vector<std::uint8_t>{7});
    }
}

// Save in the window's close question closes the window only once the save succeeded.
TEST(ApachePage, ASaveTheCloseQuestionStartedClosesTheWindowWhenItSucceeds)
{
    // Both outcomes start alike, with may_leave refusing and one save going out. Success then asks
    // the host to close exactly once, and a refusal leaves the window open.
    for (bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds ? "saved" : "refused");
        Fixture fixture;
        fixture.open(sample());
        fixture.toggle("expires");
        fixture.answer = LeaveAnswer::save;
        EXPECT_FALSE(fixture.page->may_leave(LeaveReason::close_window));
        ASSERT_EQ(fixture.sent.size(), 1u);
        EXPECT_EQ(fixture.host.closes_after_save, 0);
        if (succeeds)
            fixture.reply(methods::ApacheSet, sample());
        else
            fixture.reply(methods::ApacheSet, std::nullopt, "Apache refused it");
        EXPECT_EQ(fixture.host.closes_after_save, succeeds ? 1 : 0);
    }
}

// Opening a file takes two steps: the command asks the service for the path, and the editor opens
// when the answer brings it.
TEST(ApachePage, TheConfFilesOpenInTheDesktopsEditor)
{
    Fixture fixture;
    fixture.open(sample());
    fixture.page->command({item_kind::apache_edit_conf, -1, -1});
    ASSERT_EQ(fixture.sent.size(), 1u);
    EXPECT_EQ(fixture.sent[0].method, "apache.custom_conf");
    fixture.reply(methods::ApacheCustomConf, json{{"path", "/data/web/apache/custom.conf"}});
    EXPECT_EQ(fixture.opened, std::vector<std::string>{"/data/web/apache/custom.conf"});
    EXPECT_EQ(fixture.host.notices.back().first,
              "Opened in the text editor. Save the file: Apache checks your lines and uses them within a few seconds.");
    fixture.page->command({item_kind::apache_final_conf, -1, -1});
    fixture.reply(methods::ApacheFinalConf, json{{"path", "/data/web/apache/httpd.conf"}});
    EXPECT_EQ(fixture.host.notices.back().first, "Opened in the text editor to read: the httpd.conf Apache runs.");
    fixture.page->command({item_kind::apache_final_conf, -1, -1});
    // An answer with an error opens nothing, so the count of opened files stays at the two from
    // before.
    fixture.reply(methods::ApacheFinalConf, std::nullopt, "no Apache");
    EXPECT_EQ(fixture.host.notices.back(), std::make_pair(std::string("Couldn't open the file: no Apache"), true));
    EXPECT_EQ(fixture.opened.size(), 2u);
    // Without the service the buttons send nothing.
    fixture.sent.clear();
    fixture.host.connected_value = false;
    fixture.page->command({item_kind::apache_final_conf, -1, -1});
    EXPECT_TRUE(fixture.sent.empty());
}

// Menu entry 0 means no fixed version and the installed versions follow from 1, so entry 2 is
// 2.4.58. Picking 0 on a card without a choice equals what is saved, so the edit goes away.
TEST(ApachePage, PickingTheNewestAgainLeavesNoVersionEdit)
{
    Fixture fixture;
    auto result = sample();
    // A braced list of two plain strings becomes a JSON array; it would become an object only if
    // its elements were key and value pairs.
    result["versions"] = {"2.4.62", "2.4.58"};
    fixture.open(result);
    fixture.menu_pick = 0;
    fixture.page->command({item_kind::apache_version, -1, -1});
    EXPECT_EQ(fixture.menu_labels,
              (std::vector<std::string>{"Newest installed (2.4.62)", "Apache 2.4.62", "Apache 2.4.58"}));
    EXPECT_EQ(fixture.menu_checked, 0u);
    EXPECT_FALSE(fixture.page->edits().pending());
    fixture.menu_pick = 2;
    fixture.page->command({item_kind::apache_version, -1, -1});
    EXPECT_EQ(fixture.page->edits().version, std::optional<std::optional<std::string>>(std::string("2.4.58")));
    fixture.menu_pick = 0;
    fixture.page->command({item_kind::apache_version, -1, -1});
    // The menu opened with 2 checked because the pending edit counts as the current choice; the
    // pick of 0 was applied after that.
    EXPECT_EQ(fixture.menu_checked, 2u);
    EXPECT_FALSE(fixture.page->edits().pending());
    // F5 keeps pending edits; without them it loads again.
    fixture.toggle("expires");
    fixture.page->reload();
    EXPECT_TRUE(fixture.sent.empty());
    fixture.page->discard();
    fixture.page->reload();
    ASSERT_EQ(fixture.sent.size(), 1u);
    EXPECT_EQ(fixture.sent[0].method, "apache.get");
}

// Thirty modules show 24 and a "show all" link; a search shows every match and Escape in the
// box empties it before it asks the window to close.
TEST(ApachePage, LongListSearchAndEscape)
{
    Fixture fixture;
    auto result = sample();
    result["modules"] = json::array();
    // Counting from 100 keeps the names equally long, mod100 to mod129, so their order by name
    // matches their order by number.
    for (int at = 0; at < 30; ++at)
        result["modules"].push_back({{"name", "mod" + std::to_string(100 + at)}});
    fixture.open(result);
    std::vector<SettingsItem> items;
    fixture.page->items(items);
    // Captures the list by reference, so the same lambda counts again after the list has been
    // refilled.
    auto count = [&](std::uint8_t kind) {
        return std::count_if(items.begin(), items.end(), [kind](const auto& item) { return item.kind == kind; });
    };
    EXPECT_EQ(count(item_kind::apache_module), 24);
    EXPECT_EQ(count(item_kind::apache_more), 1);
    fixture.page->command({item_kind::apache_more, -1, -1});
    (void)fixture.page->layout({0, 800, 0});
    // Cleared before refilling, so the counts cover the new layout alone.
    items.clear();
    fixture.page->items(items);
    EXPECT_EQ(count(item_kind::apache_module), 30);
    ASSERT_NE(fixture.line, nullptr);
    // Letter case is ignored: MOD12 matches mod120 to mod129, which makes ten. Setting the fake's
    // value notifies nobody, so the page is told through on_edit_change.
    fixture.line->value = "MOD12";
    fixture.page->on_edit_change(ApacheSearchId);
    (void)fixture.page->layout({0, 800, 0});
    items.clear();
    fixture.page->items(items);
    EXPECT_EQ(count(item_kind::apache_module), 10);
    EXPECT_EQ(count(item_kind::apache_more), 0);
    ASSERT_TRUE(fixture.line->filter);
    // Both presses return true, as handled. The first empties the search and must not reach the
    // window; the second finds the box empty and is passed on.
    EXPECT_TRUE(fixture.line->filter(0x1B));
    EXPECT_EQ(fixture.page->search(), "");
    EXPECT_TRUE(fixture.window_keys.empty());
    EXPECT_TRUE(fixture.line->filter(0x1B));
    EXPECT_EQ(fixture.window_keys, std::vector<std::uint64_t>{0x1B});
}

// Each module's tag and the httpd.conf heading's explanation show whole, in each language: a
// column too narrow for a name with its tag makes the grid's columns fewer and wider, and an
// explanation too wide for the heading's line goes under it, wrapped.
TEST(ApachePage, ModuleTagsAndTheConfExplanationShowWhole)
{
    auto card = json::parse(R"({"version": "2.4.62", "versions": ["2.4.62"], "used_by": ["shop"],
        "running": true, "modules": [{"name": "mpm_event", "on": true, "kind": "needed", "why": "mpm"},
        {"name": "authn_socache", "on": true, "kind": "needed", "why": "unixd"}, {"name": "rewrite", "on": true},
        {"name": "headers", "on": true}, {"name": "expires"}, {"name": "http2", "kind": "off", "why": "http2"}]})");
    const struct {
        const char* name;
        UiLanguage language;
    } rows[] = {{"English", UiLanguage::english}, {"Arabic", UiLanguage::arabic}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture fixture;
        // Set before open(), because the answer in there already lays the page out in the host's
        // language.
        fixture.host.language_value = row.language;
        fixture.open(card);
        ASSERT_TRUE(fixture.page->card().has_value());
        // Collects the texts that must show whole: the heading's explanation and each tag that
        // isn't empty.
        std::vector<std::string> whole = {std::string(ui_text(row.language, UiTextId::your_own_lines_go_at))};
        for (const auto& module : apache_module_rows(*fixture.page->card())) {
            auto tag = apache_module_tag(*fixture.page->card(), fixture.page->edits(), module, row.language);
            if (!tag.empty())
                whole.push_back(tag);
        }
        std::vector<TextRun> runs;
        {
            Canvas canvas(runs, 1000, is_rtl(row.language));
            fixture.page->paint_texts(canvas);
        }
        for (const auto& text : whole) {
            SCOPED_TRACE(text);
            // Looks for the exact text, so a text that was shortened or split into several runs is
            // not found and fails here.
            auto run =
                std::find_if(runs.begin(), runs.end(), [&](const TextRun& painted) { return painted.text == text; });
            ASSERT_NE(run, runs.end());
            // The fake measures 7 a byte and breaks lines at blanks, 17 a line.
            test::FakeTextMeasure measure;
            // "Zephrakon's choice" has 18 bytes and so needs 126. Arabic letters take two bytes in
            // UTF-8, which makes their estimated width larger.
            auto one_line = static_cast<std::int32_t>(text.size()) * 7 <= run->rect.width();
            auto wrapped = measure.wrapped_height(text, {}, run->rect.width(), platform::TextReading::left_to_right) <=
                run->rect.height();
            // Two lines of 17 need 34, so a height above 30 tells a wrapped rectangle from a
            // single line, and the wrapped height must fit into it too.
            EXPECT_TRUE(one_line || (run->rect.height() > 30 && wrapped))
                << run->rect.left << "," << run->rect.top << " " << run->rect.width() << "x" << run->rect.height();
        }
    }
}

// Screen readers get each module as a check box that says whether it is on and whether the user
// may switch it, and the version button as a combo box holding the chosen version.
TEST(ApachePage, ModulesAreCheckBoxesForScreenReaders)
{
    Fixture fixture;
    fixture.open(sample());
    struct Row {
        const char* name;
        bool toggled;
        bool enabled;
    };
    // ssl is the locked one: it is still announced as a check box, but a disabled one.
    const Row rows[] = {{"rewrite", true, true}, {"expires", false, true}, {"ssl", false, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SettingsItem item{item_kind::apache_module, -1, fixture.cell_of(row.name)};
        auto element = fixture.page->item_element(item);
        // The id is built from the cell's index, not from the module's name.
        EXPECT_EQ(element.id, "apache/module/" + std::to_string(item.sub_index));
        EXPECT_EQ(element.role, access::ElementRole::check_box);
        EXPECT_EQ(element.name, row.name);
        EXPECT_EQ(element.toggled, row.toggled);
        EXPECT_EQ(element.enabled, row.enabled);
    }
    auto version = fixture.page->item_element({item_kind::apache_version, -1, -1});
    EXPECT_EQ(version.role, access::ElementRole::combo_box);
    EXPECT_EQ(version.name, "Apache, Version");
    EXPECT_EQ(version.value, "Newest installed (2.4.62)");
}

// The page takes only the answers of its own requests: another sender's card or save, and a read
// the page has since asked again, leave what it shows and what it waits on as they are.
TEST(ApachePage, TakesOnlyTheAnswersOfItsOwnRequests)
{
    // A different version marks the stray card, so the last check can tell which answer the page
    // took.
    auto other = sample();
    other["version"] = "2.4.57";
    struct Row {
        const char* name;
        bool reads_again;  // the page asks again before the stray answer comes
        bool saving;       // a save of its own is out
        std::string_view method;
    };
    const Row rows[] = {
        {"another sender's card", false, false, methods::ApacheGet},
        {"a read asked again", true, false, methods::ApacheGet},
        {"another sender's save while the page's own is out", false, true, methods::ApacheSet},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture fixture;
        // The id returned must not be the one the page is waiting on; the checks after the stray
        // answer rest on that.
        const RequestId stray =
            test::stray_request([&] { fixture.page->on_entry(); }, [&] { return fixture.last_id; }, row.reads_again);
        // Saving needs a card and an edit first, so this row answers the page's own read before it
        // goes on.
        if (row.saving) {
            fixture.reply(methods::ApacheGet, sample());
            fixture.toggle("expires");
            ASSERT_TRUE(fixture.page->save());
        }
        fixture.reply(row.method, other, {}, stray);
        EXPECT_EQ(fixture.page->saving(), row.saving);
        // The saving row has its card already and waits on the save alone; the other two must
        // still be waiting for their read.
        EXPECT_EQ(fixture.page->loading(), !row.saving);
        EXPECT_EQ(fixture.page->edits().pending(), row.saving);
        // Without an id this answers the page's latest request, which ends the wait and brings in
        // 2.4.62.
        fixture.reply(row.method, sample());
        EXPECT_FALSE(fixture.page->saving());
        EXPECT_FALSE(fixture.page->loading());
        ASSERT_TRUE(fixture.page->card().has_value());
        EXPECT_EQ(fixture.page->card()->version, "2.4.62");
    }
}

}  // namespace
}  // namespace zephrakon::window
