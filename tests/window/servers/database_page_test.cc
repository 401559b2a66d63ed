#include "window/servers/database_page.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <gtest/gtest.h>

#include "core/protocol/methods.h"
#include "platform/ui/window_messages.h"
#include "tests/window/servers/fake_edit_line.h"
#include "tests/window/servers/stray_request.h"
#include "tests/window/settings/fake_settings_host.h"
#include "tests/window/shell/recording_surface.h"
#include "window/access/element_makers.h"
#include "window/shell/ui_text.h"
#include "window/worker/worker_state.h"

namespace zephrakon::window {
namespace {

namespace methods = core::protocol::methods;
using nlohmann::json;

struct Sent {
    std::string method;
    json params;
    RequestId id = 0;
};

constexpr std::string_view Password = "Old-Secret-42";

// The page over a fake frame; records the requests, the questions, the files and the clipboard.
struct Fixture {
    test::FakeSettingsHost host;
    std::vector<Sent> sent;
    RequestId last_id = 0;
    std::map<std::string, RequestId> last_of;  // by method: the id of the last one sent
    std::vector<std::string> questions;
    std::vector<std::string> opened;
    std::vector<std::string> copied;
    LeaveAnswer answer = LeaveAnswer::cancel;
    std::vector<test::FakeEditLine*> lines;
    std::vector<std::uint64_t> window_keys;
    std::unique_ptr<DatabasePage> page;

    Fixture()
    {
        host.page = 4;
        host.snapshot_value.installed_runtimes = {{"mariadb", {"11.4.2", "10.11.6", "11.4.5"}}};
        host.snapshot_value.installed_runtimes_loaded = true;
        DatabaseSystem system;
        system.send = [this](client::Request request) {
            ++last_id;
            sent.push_back({std::string(request.method), request.params, last_id});
            last_of[std::string(request.method)] = last_id;
            return last_id;
        };
        system.open_file = [this](const std::string& path) -> base::Result<void> {
            opened.push_back(path);
            return base::succeeded();
        };
        system.copy_secret = [this](std::string& secret) {
            copied.push_back(secret);
            wipe_text(secret);
            return true;
        };
        system.ask = [this](const std::string& question) {
            questions.push_back(question);
            return answer;
        };
        system.make_box = [this](EditBox& box, std::int32_t id, KeyCallback key) {
            auto line = std::make_unique<test::FakeEditLine>();
            lines.resize(10);
            lines[static_cast<std::size_t>(id - DatabaseFieldIds)] = line.get();
            box.attach(std::move(line), id, {}, false, std::move(key));
        };
        system.window_key = [this](std::uint64_t key) { window_keys.push_back(key); };
        page = std::make_unique<DatabasePage>(host, std::move(system));
    }

    // Answers request `id`; 0 answers the last one of the method sent.
    void reply(std::string method, std::optional<json> result, std::string error = {}, RequestId id = 0,
               std::string series = "11.4")
    {
        if (id == 0)
            id = last_of[method];
        host.snapshot_value.method_results = {
            {std::move(method), std::move(series), std::move(result), std::move(error), id}};
        page->on_snapshot(host.snapshot_value, false);
        host.snapshot_value.method_results.clear();
        (void)page->layout({0, 700, 0});
    }

    static json card_json()
    {
        return {{"series", "11.4"},
                {"port", 3306},
                {"ini", {{"max_connections", "151"}}},
                {"used_by", {"shop"}},
                {"server", {{"series", "11.4"}, {"state", "running"}, {"port", 3306}}}};
    }

    // Opens the page and answers its first read.
    void open()
    {
        page->on_entry();
        reply(std::string(methods::DatabaseGet), card_json());
        sent.clear();
    }

    // Types into an edit line as the user does: the control's text, then its change.
    void type(std::size_t line, std::string_view text)
    {
        lines[line]->value = std::string(text);
        page->on_edit_change(DatabaseFieldIds + static_cast<std::int32_t>(line));
    }
};

// The page's element tree as the window makes it, from its items and the texts it paints.
access::ElementTree page_tree(DatabasePage& page)
{
    std::vector<TextRun> runs;
    Canvas recorder(runs, 700, false);
    recorder.end();
    page.paint_texts(recorder);
    std::vector<PageText> texts;
    for (auto& run : runs)
        texts.push_back({run.rect, std::move(run.text), 2, std::move(run.id)});
    auto elements = page.tree_elements();
    access::ElementTree tree;
    ElementRects rects;
    auto root = tree.add(-1, access::make_text_element("page", "Database"));
    settings_element_tree(tree, root, "page/", elements, texts, {0, 0, 700, 4000}, UiLanguage::english, rects);
    tree.link_children();
    return tree;
}

TEST(DatabasePage, OpensOnTheNewestSeriesWithItsLines)
{
    Fixture fixture;
    fixture.page->on_entry();
    ASSERT_EQ(fixture.sent.size(), 1u);
    EXPECT_EQ(fixture.sent[0].method, methods::DatabaseGet);
    EXPECT_EQ(fixture.sent[0].params, json({{"series", "11.4"}}));
    EXPECT_EQ(fixture.page->series_label(), "MariaDB 11.4.5");
    fixture.reply(std::string(methods::DatabaseGet), Fixture::card_json());
    ASSERT_EQ(fixture.lines.size(), 10u);
    EXPECT_EQ(fixture.lines[0]->value, "3306");
    EXPECT_EQ(fixture.lines[0]->placeholder, "automatic");
    EXPECT_EQ(fixture.lines[0]->accessible, "Port");
    EXPECT_EQ(fixture.lines[3]->value, "151");
    EXPECT_EQ(fixture.lines[5]->accessible, "character-set-server");
    EXPECT_EQ(fixture.lines[9]->placeholder, "at least 8 characters");
    EXPECT_TRUE(fixture.lines[9]->masked);
    EXPECT_FALSE(fixture.lines[3]->masked);
}

// Each edit line lies in its field as the page paints it: where the layout puts the field left to
// right, and at the mirrored place in a right-to-left window, whose canvas mirrors the field.
TEST(DatabasePage, EachLineLiesInItsPaintedField)
{
    for (const auto& row : test::EveryLanguage) {
        SCOPED_TRACE(row.name);
        Fixture fixture;
        fixture.host.language_value = row.language;
        fixture.open();
        std::vector<SettingsItem> items = {{item_kind::db_port, -1, -1}, {item_kind::db_new_password, -1, -1}};
        for (std::int32_t at = 0; at < 8; ++at)
            items.push_back({item_kind::db_field, -1, at});
        for (const auto& item : items) {
            SCOPED_TRACE(fixture.page->element_id(item));
            auto field = fixture.page->item_rect(item);
            ASSERT_FALSE(field.empty());
            auto* line = fixture.page->item_line(item);
            if (item.kind == item_kind::db_new_password)
                line = fixture.page->field(9);
            ASSERT_NE(line, nullptr);
            auto mirrored = is_rtl(row.language);
            auto left = mirrored ? 1000 - field.right : field.left;
            auto right = mirrored ? 1000 - field.left : field.right;
            auto top = field.top + (field.height() - 20) / 2;
            EXPECT_EQ(line->placed(), (Rect{left + 8, top, right - 8, top + 20}));
        }
    }
}

// "Keep running" ticked reads as a tick in every language: its short stroke at the left going down
// to the corner, its long stroke rising to the right, also where the canvas mirrors the page.
TEST(DatabasePage, KeepRunningsTickReadsAsATickInEveryLanguage)
{
    for (const auto& row : test::EveryLanguage) {
        SCOPED_TRACE(row.name);
        Fixture fixture;
        fixture.host.language_value = row.language;
        fixture.page->on_entry();
        auto card = Fixture::card_json();
        card["keep_running"] = true;
        fixture.reply(std::string(methods::DatabaseGet), card);
        auto keep = fixture.page->item_rect({item_kind::db_keep, -1, -1});
        ASSERT_FALSE(keep.empty());
        test::RecordingSurface surface(1000, 900);
        {
            Canvas canvas(surface, 1000, is_rtl(row.language));
            fixture.page->paint_shapes(canvas);
            canvas.end();
        }
        std::vector<std::pair<double, double>> points;
        for (const auto& call : surface.calls) {
            if (call.operation != "line" || std::abs(call.pen - 1.6) > 0.01 || call.rect.y < keep.top ||
                call.rect.y > keep.bottom)
                continue;
            points.emplace_back(call.rect.x, call.rect.y);
            points.emplace_back(call.rect.width, call.rect.height);
        }
        ASSERT_EQ(points.size(), 4u);
        auto by_height = [](const auto& a, const auto& b) { return a.second < b.second; };
        auto corner = *std::max_element(points.begin(), points.end(), by_height);
        auto long_end = *std::min_element(points.begin(), points.end(), by_height);
        auto short_end = points.front();
        EXPECT_LT(short_end.first, corner.first);
        EXPECT_LT(corner.first, long_end.first);
    }
}

// No line keeps the keys that move on or close: Tab, Shift+Tab, Ctrl+Tab and Escape go to the
// window from every line, while Enter stays with the line.
TEST(DatabasePage, EveryLineHandsTabAndEscapeToTheWindow)
{
    Fixture fixture;
    fixture.open();
    ASSERT_EQ(fixture.lines.size(), 10u);
    for (std::size_t line = 0; line < fixture.lines.size(); ++line) {
        SCOPED_TRACE("line " + std::to_string(line));
        ASSERT_NE(fixture.lines[line], nullptr);
        ASSERT_TRUE(fixture.lines[line]->filter);
        fixture.window_keys.clear();
        for (const std::uint32_t key : {platform::VK_TAB, platform::VK_ESCAPE})
            EXPECT_TRUE(fixture.lines[line]->filter(key)) << key;
        EXPECT_EQ(fixture.window_keys, (std::vector<std::uint64_t>{platform::VK_TAB, platform::VK_ESCAPE}));
        fixture.window_keys.clear();
        EXPECT_TRUE(fixture.lines[line]->filter(platform::VK_RETURN));
        EXPECT_TRUE(fixture.window_keys.empty());
    }
}

// The new password goes to the service once and nowhere else: the line is emptied, the page keeps
// no copy, and the screen reader's element of the line is masked and has no value.
TEST(DatabasePage, ANewRootPasswordIsSentOnceAndKeptNowhere)
{
    Fixture fixture;
    fixture.open();
    struct Row {
        const char* name;
        const char* typed;
        const char* error;
    };
    const Row rows[] = {
        {"too short", "Abc1234", "The password needs at least 8 characters."},
        {"a blank", "Abc 12345", "Use English letters, digits and symbols, with no spaces."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fixture.type(9, row.typed);
        fixture.page->set_root_password();
        EXPECT_EQ(fixture.page->root_error(), row.error);
        EXPECT_TRUE(fixture.sent.empty());
    }
    fixture.type(9, "New-Secret-77");
    EXPECT_EQ(fixture.page->root_error(), "");
    auto element = fixture.page->item_element({item_kind::db_new_password, -1, -1});
    EXPECT_TRUE(element.masked);
    EXPECT_EQ(element.value, "");
    EXPECT_EQ(element.name, "New password");
    fixture.page->command({item_kind::db_set_password, -1, -1});
    ASSERT_EQ(fixture.sent.size(), 1u);
    EXPECT_EQ(fixture.sent[0].method, methods::DatabaseRootSet);
    EXPECT_EQ(fixture.sent[0].params, json({{"series", "11.4"}, {"password", "New-Secret-77"}}));
    EXPECT_EQ(fixture.lines[9]->value, "");
    EXPECT_TRUE(fixture.page->root_busy());
    fixture.page->set_root_password();
    EXPECT_EQ(fixture.sent.size(), 1u);
    fixture.reply(std::string(methods::DatabaseRootSet), json::object());
    EXPECT_FALSE(fixture.page->root_busy());
    EXPECT_EQ(fixture.host.notices.back().first,
              "root's password was changed. Database tools that saved the old one need the new one.");
}

TEST(DatabasePage, RootsPasswordShowsUntilHiddenOrLeftAndCopiesWithoutShowing)
{
    Fixture fixture;
    fixture.open();
    fixture.page->command({item_kind::db_root_copy, -1, -1});
    ASSERT_EQ(fixture.sent.size(), 1u);
    EXPECT_EQ(fixture.sent[0].method, methods::DatabaseRoot);
    fixture.reply(std::string(methods::DatabaseRoot), json{{"password", Password}}, {}, fixture.sent[0].id);
    EXPECT_EQ(fixture.copied, std::vector<std::string>{std::string(Password)});
    EXPECT_EQ(fixture.page->shown_password(), "");
    EXPECT_EQ(fixture.host.notices.back().first, "root's password is on the clipboard.");

    fixture.sent.clear();
    fixture.page->command({item_kind::db_root_show, -1, -1});
    ASSERT_EQ(fixture.sent.size(), 1u);
    fixture.reply(std::string(methods::DatabaseRoot), json{{"password", Password}}, {}, fixture.sent[0].id);
    EXPECT_EQ(fixture.page->shown_password(), Password);
    const auto* kept = fixture.page->shown_password().data();
    // Hide asks nothing and wipes the page's copy where it lay.
    fixture.page->command({item_kind::db_root_show, -1, -1});
    EXPECT_EQ(fixture.sent.size(), 1u);
    EXPECT_EQ(fixture.page->shown_password(), "");
    EXPECT_EQ(std::string_view(kept, Password.size()).find(Password.substr(0, 3)), std::string_view::npos);

    fixture.page->command({item_kind::db_root_show, -1, -1});
    fixture.reply(std::string(methods::DatabaseRoot), json{{"password", Password}}, {}, fixture.sent.back().id);
    ASSERT_EQ(fixture.page->shown_password(), Password);
    EXPECT_TRUE(fixture.page->may_leave(LeaveReason::switch_page));
    EXPECT_EQ(fixture.page->shown_password(), "");
}

// Leaving with pending edits asks; Cancel stays, Don't save drops the edits, Save leaves only
// once the save succeeded.
TEST(DatabasePage, LeavingWithUnsavedEditsAsksFirst)
{
    Fixture fixture;
    fixture.open();
    EXPECT_TRUE(fixture.page->may_leave(LeaveReason::switch_page));
    EXPECT_TRUE(fixture.questions.empty());

    fixture.page->on_entry();
    fixture.reply(std::string(methods::DatabaseGet), Fixture::card_json());
    fixture.sent.clear();
    fixture.type(3, "300");
    fixture.answer = LeaveAnswer::cancel;
    EXPECT_FALSE(fixture.page->may_leave(LeaveReason::close_window));
    EXPECT_EQ(fixture.questions, std::vector<std::string>{"Save your changes to MariaDB 11.4?"});
    EXPECT_FALSE(fixture.page->edits().empty());

    fixture.answer = LeaveAnswer::save;
    EXPECT_FALSE(fixture.page->may_leave(LeaveReason::close_window));
    ASSERT_EQ(fixture.sent.size(), 1u);
    EXPECT_EQ(fixture.sent[0].method, methods::DatabaseSet);
    EXPECT_EQ(fixture.sent[0].params, json({{"series", "11.4"}, {"ini", {{"max_connections", "300"}}}}));
    EXPECT_TRUE(fixture.lines[3]->read_only);
    EXPECT_FALSE(fixture.lines[9]->read_only);
    EXPECT_EQ(fixture.host.closes_after_save, 0);
    auto saved = Fixture::card_json();
    saved["ini"]["max_connections"] = "300";
    saved["changed"] = {{"max_connections", "300"}};
    saved["restarting"] = true;
    fixture.reply(std::string(methods::DatabaseSet), saved);
    EXPECT_EQ(fixture.host.closes_after_save, 1);
    EXPECT_TRUE(fixture.page->edits().empty());
    EXPECT_EQ(fixture.host.notices.back().first, "Saved. MariaDB 11.4 is restarting.");

    fixture.type(0, "3310");
    fixture.answer = LeaveAnswer::dont_save;
    EXPECT_TRUE(fixture.page->may_leave(LeaveReason::switch_page));
    EXPECT_TRUE(fixture.page->edits().empty());
}

TEST(DatabasePage, ARefusedSaveMarksItsSettingUntilTypedIn)
{
    Fixture fixture;
    fixture.open();
    fixture.type(3, "0");
    ASSERT_TRUE(fixture.page->save());
    fixture.reply(std::string(methods::DatabaseSet), std::nullopt, "max_connections: must be 1 to 100000");
    EXPECT_EQ(fixture.page->error_key(), "max_connections");
    EXPECT_EQ(fixture.host.notices.back().first, "Couldn't save: max_connections: must be 1 to 100000");
    EXPECT_FALSE(fixture.page->edits().empty());
    EXPECT_FALSE(fixture.lines[3]->read_only);
    fixture.type(3, "10");
    EXPECT_EQ(fixture.page->error_key(), "");

    fixture.sent.clear();
    fixture.type(0, "999");
    EXPECT_FALSE(fixture.page->save());
    EXPECT_TRUE(fixture.sent.empty());
    EXPECT_EQ(fixture.host.notices.back().first, "The port is a number from 1024 to 65535.");
}

// Discard after a refused save drops the mark with the edits and puts the saved value back.
TEST(DatabasePage, DiscardAfterARefusedSaveShowsTheSavedValueUnmarked)
{
    Fixture fixture;
    fixture.open();
    fixture.type(3, "0");
    ASSERT_TRUE(fixture.page->save());
    fixture.reply(std::string(methods::DatabaseSet), std::nullopt, "max_connections: must be 1 to 100000");
    ASSERT_EQ(fixture.page->error_key(), "max_connections");
    fixture.page->discard();
    EXPECT_EQ(fixture.page->error_key(), "");
    EXPECT_TRUE(fixture.page->edits().empty());
    EXPECT_EQ(fixture.lines[3]->value, "151");
}

TEST(DatabasePage, RepliesOfAnotherSeriesOnlyEndTheirWait)
{
    Fixture fixture;
    fixture.open();
    fixture.page->command({item_kind::db_root_show, -1, -1});
    fixture.reply(std::string(methods::DatabaseRoot), json{{"password", Password}}, {}, fixture.sent.back().id,
                  "10.11");
    EXPECT_FALSE(fixture.page->root_busy());
    EXPECT_EQ(fixture.page->shown_password(), "");
    fixture.reply(std::string(methods::DatabaseGet), json{{"series", "10.11"}}, {}, 0, "10.11");
    EXPECT_EQ(fixture.page->card()->series, "11.4");
}

// The my.ini files open in the desktop's handler with their path alone.
TEST(DatabasePage, MyIniFilesOpenByTheirPath)
{
    Fixture fixture;
    fixture.open();
    fixture.page->command({item_kind::db_final_ini, -1, -1});
    ASSERT_EQ(fixture.sent.size(), 1u);
    EXPECT_EQ(fixture.sent[0].method, methods::DatabaseFinalIni);
    fixture.reply(std::string(methods::DatabaseFinalIni), json{{"path", "/data/my ini; rm -rf ~/final.ini"}});
    EXPECT_EQ(fixture.opened, std::vector<std::string>{"/data/my ini; rm -rf ~/final.ini"});
    EXPECT_EQ(fixture.host.notices.back().first, "Opened in the text editor to read: the my.ini this MariaDB uses.");
    fixture.page->command({item_kind::db_edit_ini, -1, -1});
    ASSERT_EQ(fixture.sent.size(), 2u);
    EXPECT_EQ(fixture.sent[1].method, methods::DatabaseCustomIni);
    fixture.reply(std::string(methods::DatabaseCustomIni), json::object(), "no such series");
    EXPECT_EQ(fixture.host.notices.back().first, "Couldn't open the my.ini file: no such series");
}

// The sign-on's reply names no series: its failure is told all the same, and a success is left to
// the main window, which opens the browser.
TEST(DatabasePage, AFailedPhpMyAdminSignOnIsTold)
{
    Fixture fixture;
    fixture.host.snapshot_value.installed_runtimes["phpmyadmin"] = {"5.2.1"};
    fixture.open();
    fixture.page->command({item_kind::db_phpmyadmin, -1, -1});
    ASSERT_EQ(fixture.sent.size(), 1u);
    EXPECT_EQ(fixture.sent[0].method, methods::PhpmyadminLogin);
    // The click clears the notice line; a sign-on that worked adds nothing to it.
    fixture.reply(std::string(methods::PhpmyadminLogin), json{{"url", "https://pma/"}}, "", fixture.sent[0].id, "");
    EXPECT_EQ(fixture.host.notices.back(), (std::pair<std::string, bool>{"", false}));
    fixture.page->command({item_kind::db_phpmyadmin, -1, -1});
    ASSERT_EQ(fixture.sent.size(), 2u);
    fixture.reply(std::string(methods::PhpmyadminLogin), std::nullopt, "MariaDB 11.4 didn't start", fixture.sent[1].id,
                  "");
    EXPECT_EQ(fixture.host.notices.back(),
              (std::pair<std::string, bool>{"phpMyAdmin couldn't be opened: MariaDB 11.4 didn't start", true}));
    // Not busy any more: it can be asked again.
    fixture.page->command({item_kind::db_phpmyadmin, -1, -1});
    EXPECT_EQ(fixture.sent.size(), 3u);
}

// Before the service state has its runtimes, the window's own runtime list names the series.
TEST(DatabasePage, TheWindowsRuntimeListNamesTheSeriesBeforeTheState)
{
    Fixture fixture;
    fixture.host.snapshot_value.installed_runtimes.clear();
    fixture.host.snapshot_value.installed_runtimes_loaded = false;
    fixture.page->on_entry();
    EXPECT_TRUE(fixture.sent.empty());
    fixture.host.snapshot_value.runtime_list = json{
        {"installed", {{{"name", "mariadb"}, {"version", "10.11.19"}}, {{"name", "nginx"}, {"version", "1.22.1"}}}},
        {"available", json::array()}};
    fixture.page->on_snapshot(fixture.host.snapshot_value, false);
    ASSERT_EQ(fixture.sent.size(), 1u);
    EXPECT_EQ(fixture.sent[0].method, methods::DatabaseGet);
    EXPECT_EQ(fixture.sent[0].params, json({{"series", "10.11"}}));
    EXPECT_EQ(fixture.page->series_label(), "MariaDB 10.11.19");
}

// A screen reader hears a grey button as disabled: each button's element is enabled exactly when
// the page would act on its click.
// The version is a choice box named for what it chooses, showing the series' installed version,
// greyed while a save runs.
TEST(DatabasePage, TheVersionReadsAsAChoiceBoxWithTheShownVersion)
{
    Fixture fixture;
    fixture.open();
    auto version = fixture.page->item_element({item_kind::db_version, -1, -1});
    EXPECT_EQ(version.id, "db/version");
    EXPECT_EQ(version.role, access::ElementRole::combo_box);
    EXPECT_TRUE(version.expandable);
    EXPECT_EQ(version.name, "MariaDB, Version");
    EXPECT_EQ(version.value, "MariaDB 11.4.5");
    EXPECT_TRUE(version.enabled);
    fixture.type(3, "200");
    fixture.page->command({item_kind::db_save, -1, -1});
    ASSERT_TRUE(fixture.page->saving());
    EXPECT_FALSE(fixture.page->item_element({item_kind::db_version, -1, -1}).enabled);
    // The "Version" label beside the box is read as part of it, not as an element of its own.
    auto tree = page_tree(*fixture.page);
    for (const auto& shown : tree.elements())
        EXPECT_NE(shown.name, "Version") << shown.id;
    auto at = tree.index_of("db/version");
    ASSERT_GE(at, 0);
    EXPECT_EQ(tree.elements()[static_cast<std::size_t>(at)].value, "MariaDB 11.4.5");
}

// A screen reader reads the server card top down: its status, then the keep-running box with the
// hint beside it as its help (the hint starts a little above the box), never the hint on its own.
TEST(DatabasePage, KeepRunningIsReadBeforeItsHintWhichIsItsHelp)
{
    Fixture fixture;
    fixture.open();
    auto tree = page_tree(*fixture.page);
    auto hint = std::string(ui_text(UiLanguage::english, UiTextId::off_sleeps_when_no_project));
    auto at = tree.index_of("db/keep");
    ASSERT_GE(at, 0);
    const auto& keep = tree.elements()[static_cast<std::size_t>(at)];
    EXPECT_EQ(keep.name, "Keep running");
    EXPECT_NE(keep.help.find(hint), std::string::npos) << keep.help;
    std::vector<std::string> card;
    for (const auto& id : tree.child_ids(keep.parent))
        card.push_back(tree.elements()[static_cast<std::size_t>(tree.index_of(id))].name);
    auto keep_place = std::find(card.begin(), card.end(), "Keep running");
    auto used_by =
        std::find_if(card.begin(), card.end(), [](const std::string& name) { return name.starts_with("Used by"); });
    ASSERT_NE(used_by, card.end());
    EXPECT_LT(used_by, keep_place);
    for (const auto& shown : tree.elements())
        EXPECT_EQ(shown.name.find(hint), std::string::npos) << shown.id;
}

TEST(DatabasePage, GreyButtonsReadAsDisabled)
{
    Fixture fixture;
    fixture.open();  // running, no edits
    struct Row {
        const char* name;
        std::uint8_t kind;
        bool running_without_edits;
        bool sleeping_with_an_edit;
    };
    const Row rows[] = {
        {"start", item_kind::db_start, false, true},
        {"stop", item_kind::db_stop, true, false},
        {"discard", item_kind::db_discard, false, true},
        {"save", item_kind::db_save, false, true},
        {"set password", item_kind::db_set_password, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(fixture.page->item_element({row.kind, -1, -1}).enabled, row.running_without_edits);
    }
    json sleeping = Fixture::card_json();
    sleeping["server"]["state"] = "sleeping";
    fixture.page->on_entry();
    fixture.reply(std::string(methods::DatabaseGet), sleeping);
    fixture.type(3, "200");
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + ", sleeping with an edit");
        EXPECT_EQ(fixture.page->item_element({row.kind, -1, -1}).enabled, row.sleeping_with_an_edit);
    }
}

TEST(DatabasePage, ServerActionsShowTheirStateAtOnce)
{
    Fixture fixture;
    fixture.open();
    fixture.page->command({item_kind::db_start, -1, -1});
    EXPECT_TRUE(fixture.sent.empty());
    fixture.page->command({item_kind::db_restart, -1, -1});
    ASSERT_EQ(fixture.sent.size(), 1u);
    EXPECT_EQ(fixture.sent[0].params, json({{"series", "11.4"}, {"action", "restart"}}));
    EXPECT_EQ(fixture.page->server().state, "stopping");
}

// The page takes only the answers of its own requests: a card it has since asked for again, and
// another sender's card, save or password, leave what it shows and what it waits on as they are.
TEST(DatabasePage, TakesOnlyTheAnswersOfItsOwnRequests)
{
    auto stale = Fixture::card_json();
    stale["port"] = 3399;
    struct Row {
        const char* name;
        bool reads_again;  // the page asks for the card again before the stray answer comes
        std::string method;
        json answer;
    };
    const Row rows[] = {
        {"a card asked for again", true, std::string(methods::DatabaseGet), stale},
        {"another sender's card", false, std::string(methods::DatabaseGet), stale},
        {"another sender's root password", false, std::string(methods::DatabaseRoot), json{{"password", Password}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture fixture;
        const RequestId stray =
            test::stray_request([&] { fixture.page->on_entry(); }, [&] { return fixture.last_id; }, row.reads_again);
        fixture.reply(row.method, row.answer, {}, stray);
        EXPECT_FALSE(fixture.page->card().has_value());
        EXPECT_EQ(fixture.page->shown_password(), "");
        fixture.reply(std::string(methods::DatabaseGet), Fixture::card_json());
        ASSERT_TRUE(fixture.page->card().has_value());
        EXPECT_EQ(fixture.page->card()->port, 3306);
    }
}

}  // namespace
}  // namespace zephrakon::window
