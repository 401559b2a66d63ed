// The PHP page over a fake frame: its pending edits over the series' card, the names the series
// doesn't know, the save and its reply, the search line and the question before leaving.
#include "window/servers/php_page.h"

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "tests/window/servers/fake_edit_line.h"
#include "tests/window/servers/stray_request.h"
#include "tests/window/settings/fake_settings_host.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {
namespace {

using nlohmann::json;

// The base card that tests copy and alter. The order of the extensions matters, because tests
// address exif by index 1. `changed` is empty, so memory_limit and display_errors have values but
// no saved change that could be reset.
json card_json()
{
    return json::parse(R"({"series": "8.2", "version": "8.2.26", "extensions_fixed": false,
        "extensions": [{"name": "opcache", "on": true, "base": true}, {"name": "exif", "on": false},
                       {"name": "xdebug", "on": false}, {"name": "intl", "on": false}],
        "ini": {"memory_limit": "128M", "display_errors": "On"}, "changed": {},
        "custom_ini": "/d/php/8.2/custom.ini", "custom_ini_exists": false, "used_by": ["shop"],
        "known_ini": ["display_errors", "memory_limit", "post_max_size"]})");
}

// Runs a real `PhpPage` on callbacks that record what the page asks for. Requests get an id and no
// answer until a test calls `reply`, so a test can look at the page while a read or save is still
// out. The page is declared last and so destroyed first, while the host and the records its
// callbacks write to still exist.
struct Fixture {
    test::FakeSettingsHost host;
    std::vector<std::string> gets;
    std::vector<json> sets;
    // One counter serves reads, saves and php.ini requests, so no two share an id. It is raised
    // before use, so the first id is 1 and 0 stays free to mean "the last one" in `reply`.
    RequestId last_id = 0;
    RequestId last_get = 0;
    RequestId last_set = 0;
    std::vector<RequestId> ini_asks;
    std::vector<std::string> questions;
    LeaveAnswer answer = LeaveAnswer::cancel;
    std::vector<std::string> opened;
    std::vector<std::vector<std::pair<std::string, bool>>> menus;  // each entry's text and tick
    // What the fake menu returns: 0 picks nothing, 100 the first entry and 101 the second.
    int menu_answer = 0;
    bool open_fails = false;
    // Keyed by control id. The pointers don't own the lines: each line is handed over to its
    // `EditBox`, so a pointer may be used only while that box keeps its control.
    std::map<std::int32_t, test::FakeEditLine*> lines;
    std::unique_ptr<PhpPage> page;

    Fixture()
    {
        host.page = 2;
        // Unsorted on purpose of coverage: two patch versions of 8.2, and "9", which has no minor
        // number. The newest series is 8.3, and 8.2 stands for 8.2.10.
        host.snapshot_value.installed_runtimes = {{"php", {"8.2.1", "8.3.0", "8.2.10", "9"}}};
        host.snapshot_value.installed_runtimes_loaded = true;
        PhpSystem system;
        system.get = [this](std::string_view series) {
            gets.emplace_back(series);
            return last_get = ++last_id;
        };
        system.set = [this](json params) {
            sets.push_back(std::move(params));
            return last_set = ++last_id;
        };
        system.ini_file = [this](std::string_view, bool) {
            ini_asks.push_back(++last_id);
            return last_id;
        };
        // Keeps a plain pointer before the line is moved into the box; after the move `line` is
        // null and the test could no longer reach the control.
        system.make_box = [this](EditBox& box, std::int32_t id, KeyCallback key) {
            auto line = std::make_unique<test::FakeEditLine>();
            lines[id] = line.get();
            box.attach(std::move(line), id, {}, false, std::move(key));
        };
        // The path is recorded before the failure is returned, so a test can check it in the
        // failing case too.
        system.open_file = [this](const std::string& path) -> base::Result<void> {
            opened.push_back(path);
            if (open_fails)
                return base::failed("no handler");
            return base::succeeded();
        };
        system.menu = [this](const std::vector<platform::MenuEntry>& entries, const Rect&) {
            std::vector<std::pair<std::string, bool>> shown;
            for (const auto& entry : entries)
                shown.emplace_back(entry.text, entry.checked);
            menus.push_back(std::move(shown));
            return menu_answer;
        };
        system.ask = [this](const std::string& question) {
            questions.push_back(question);
            return answer;
        };
        page = std::make_unique<PhpPage>(host, std::move(system));
    }

    // Answers request `id`; 0 answers the last read or save sent.
    void reply(json result, bool saving, std::string error = {}, RequestId id = 0)
    {
        if (id == 0)
            id = saving ? last_set : last_get;
        // The result is always labelled 8.2, so it suits tests that have that series open. An
        // empty `error` stands for success, and `saving` tells a save's reply from a read's.
        host.snapshot_value.request_results = {{"_settings", "8.2", std::move(result), std::move(error), saving, id}};
        page->on_snapshot(host.snapshot_value, false);
        // Without this, a later `on_snapshot` with the same host snapshot, as in the php.ini
        // tests, would deliver the old result again.
        host.snapshot_value.request_results.clear();
        (void)page->layout({0, 900, 0});
    }

    // Opens the page on 8.2 and answers its read.
    void open(json card = card_json())
    {
        // Must come before `on_entry`, which otherwise reads the newest installed series, 8.3, and
        // the 8.2 card would answer the wrong read.
        page->set_entry_series("8.2");
        page->on_entry();
        reply(std::move(card), false);
    }

    // Types into the edit line of the php.ini line with that name, as the frame tells it.
    void type(const std::string& name, const std::string& text)
    {
        const auto& shown = page->ini_lines();
        for (std::size_t line = 0; line < shown.size(); ++line) {
            auto* box = page->edit_line(static_cast<std::int32_t>(line));
            if (shown[line].name == name && box != nullptr) {
                lines.at(box->control_id())->value = text;
                page->on_edit_change(box->control_id());
                return;
            }
        }
        ADD_FAILURE() << "no edit line for " << name;
    }
};

TEST(SettingNames, DistanceCountsEditsAndSwapsUpToTheLimit)
{
    struct Row {
        const char* name;
        const char* a;
        const char* b;
        std::size_t expected;
    };
    const Row rows[] = {
        {"swapped neighbours", "memroy_limit", "memory_limit", 1},
        {"case only", "Memory_Limit", "memory_limit", 0},
        {"lengths too far apart", "abc", "abcdef", 3},
        {"one missing", "memory_limt", "memory_limit", 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The limit is 2. "abc" and "abcdef" differ in length by 3, and the result 3 tells the
        // caller that the limit was passed. Swapped neighbours cost 1, where two plain
        // replacements would cost 2.
        EXPECT_EQ(edit_distance(row.a, row.b, 2), row.expected);
    }
}

TEST(SettingNames, AnUnknownNameGetsTheClosestKnownOne)
{
    const std::vector<std::string> known{"memory_limit"};
    struct Row {
        const char* name;
        std::vector<std::string> known;
        const char* typed;
        // Three outcomes: no value when there is nothing to report, an empty string for an unknown
        // name without a close match, and otherwise the name to suggest.
        std::optional<std::string> expected;
    };
    // "abcd_z" is one edit from both "abcd_x" and "abcd_y", and the smaller name wins whatever
    // else is equal. With an empty list no name can be called unknown, so even a misspelt one
    // gives no value. In the last row the names are out of order, which a binary search on the
    // list as given could miss.
    const Row rows[] = {
        {"known", known, "memory_limit", std::nullopt},
        {"one letter short", known, "memory_limt", "memory_limit"},
        {"swapped letters", known, "memroy_limit", "memory_limit"},
        {"other case", known, "Memory_Limit", "memory_limit"},
        {"too short to guess", known, "mem", ""},
        {"nothing close", known, "zzzzzz", ""},
        {"ties go to the smaller", {"abcd_x", "abcd_y"}, "abcd_z", "abcd_x"},
        {"no list yet", {}, "memroy_limit", std::nullopt},
        {"an unsorted list still knows it", {"post_max_size", "memory_limit"}, "memory_limit", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(suggest_name(row.known, row.typed), row.expected);
    }
}

TEST(PhpDefaults, AnEditLinesTextBecomesAPendingValueAResetOrNothing)
{
    auto card = client::read_php_series_card(card_json());
    // post_max_size gets a saved change as well as a value, which makes it the one setting here
    // that can be reset; memory_limit has a value but no change.
    card.changed = {{"post_max_size", "64M"}};
    card.ini["post_max_size"] = "64M";
    struct Row {
        const char* name;
        const char* setting;
        const char* text;
        std::optional<std::optional<std::string>> expected;  // none: no pending edit
    };
    const Row rows[] = {
        {"the card's own value", "memory_limit", " 128M\t", std::nullopt},
        {"a new value", "memory_limit", "256M ", std::optional<std::string>("256M")},
        {"emptied, changed before", "post_max_size", "", std::optional<std::string>()},
        {"emptied, never changed", "memory_limit", "  ", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PhpDefaultsEdits edits;
        // An edit is already pending before each call. A row that expects none therefore proves
        // that the old edit is removed, and not merely that no new one is added.
        edits.ini[row.setting] = "stale";
        set_page_ini_edit(card, edits, row.setting, row.text);
        auto found = edits.ini.find(row.setting);
        std::optional<std::optional<std::string>> pending;
        // The outer optional says whether an edit is pending, the inner one whether it holds a
        // value. `emplace` fills the outer one even when the inner one is empty, so a reset isn't
        // mistaken for no edit.
        if (found != edits.ini.end())
            pending.emplace(found->second);
        EXPECT_EQ(pending, row.expected);
    }
    PhpDefaultsEdits edits;
    // A reset is sent as JSON null and an extension as its new state: exif is off in the card, so
    // one toggle sends true.
    reset_ini_edit(card, edits, "post_max_size");
    toggle_defaults_extension(card, edits, "exif");
    EXPECT_EQ(client::requests::php_series_change("8.2", edits).params,
              json::parse(R"({"series": "8.2", "extensions": {"exif": true}, "ini": {"post_max_size": null}})"));
    // The pending reset already counts in what is shown: the setting no longer reads as changed,
    // and its value is empty although the card still holds 64M.
    EXPECT_FALSE(edited_flag(card, edits, "post_max_size"));
    EXPECT_EQ(edited_ini_value(card, edits, "post_max_size"), "");
    // Flipped back, the extension's edit goes; with nothing pending only the series is sent.
    toggle_defaults_extension(card, edits, "exif");
    // Clears the settings alone, so the comparison below fails if the second toggle had left exif
    // among the extensions.
    edits.ini.clear();
    EXPECT_EQ(client::requests::php_series_change("8.2", edits).params, json({{"series", "8.2"}}));
}

TEST(PhpDefaults, TheNoteSaysWhoRestartsAndTheMenuListsEachSeriesOnce)
{
    PhpCard card;
    card.series = "8.2";
    struct Row {
        const char* name;
        std::vector<std::string> used_by;
        const char* expected;
    };
    // "_shared" isn't counted as a project: {"shop", "_shared"} gives "1 project and shared
    // sites", and "_shared" alone gives no number. The word "project" turns plural from two on.
    const Row rows[] = {
        {"nobody", {}, "Applies when saved. Nothing uses PHP 8.2 right now."},
        {"a project and the shared sites",
         {"shop", "_shared"},
         "Applies when saved: PHP for 1 project and shared sites restarts (under a second)."},
        {"the shared sites alone", {"_shared"}, "Applies when saved: PHP for shared sites restarts (under a second)."},
        {"two projects", {"shop", "blog"}, "Applies when saved: PHP for 2 projects restarts (under a second)."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        card.used_by = row.used_by;
        EXPECT_EQ(php_apply_note(card, UiLanguage::english), row.expected);
    }
    // Newest series first, each with its newest patch: 8.2.1 gives way to 8.2.10. "9" has no minor
    // number, so it names no series and is left out.
    EXPECT_EQ(installed_series_versions({{"php", {"8.2.1", "8.3.0", "8.2.10", "9"}}}, "php"),
              (std::vector<SeriesVersion>{{"8.3", "8.3.0"}, {"8.2", "8.2.10"}}));
    // The search ignores case and the spaces around the text, so " PG " finds "pdo_pgsql". An
    // empty search matches.
    EXPECT_TRUE(matches_search("pdo_pgsql", " PG "));
    EXPECT_TRUE(matches_search("gd", ""));
    EXPECT_FALSE(matches_search("gd", "xd"));
}

TEST(PhpPage, OpensTheNewestSeriesAndSavesATypedValueAndAnExtension)
{
    Fixture fixture;
    fixture.page->on_entry();
    EXPECT_EQ(fixture.gets, (std::vector<std::string>{"8.3"}));
    // The read of 8.3 is never answered. Choosing 8.2 sends a second read, and the reply goes to
    // that later id.
    fixture.page->show_series("8.2");
    fixture.reply(card_json(), false);
    ASSERT_TRUE(fixture.page->card().has_value());
    fixture.type("memory_limit", "256M");
    std::size_t hidden = 0;
    auto rows = fixture.page->visible_extension_rows(hidden);
    // The command below addresses the extension by its row index, so this stops the test if index
    // 1 isn't exif.
    ASSERT_EQ(rows[1].name, "exif");
    fixture.page->command({item_kind::php_extension, -1, 1});
    EXPECT_TRUE(fixture.page->save());
    ASSERT_EQ(fixture.sets.size(), 1u);
    // Just the edits go out: the three other extensions and display_errors are absent because
    // nobody touched them.
    EXPECT_EQ(fixture.sets[0],
              json::parse(R"({"series": "8.2", "extensions": {"exif": true}, "ini": {"memory_limit": "256M"}})"));
    // The lines can't be typed in, nor the version chosen, while the save runs.
    EXPECT_TRUE(fixture.lines.at(PhpFieldIds + 1)->read_only);
    EXPECT_FALSE(fixture.page->item_element({item_kind::php_version, -1, -1}).enabled);
    // The reply to a save carries the whole card as it now stands, so the new value appears both
    // in `ini` and in `changed`.
    auto saved = card_json();
    saved["ini"]["memory_limit"] = "256M";
    saved["changed"] = {{"memory_limit", "256M"}};
    saved["extensions"][1]["on"] = true;
    fixture.reply(saved, true);
    EXPECT_FALSE(fixture.page->saving());
    EXPECT_TRUE(fixture.page->edits().empty());
    // The reply undoes the lock that the running save had put on the line.
    EXPECT_FALSE(fixture.lines.at(PhpFieldIds + 1)->read_only);
    // The flag in a notice is true for a failure and false otherwise.
    EXPECT_EQ(fixture.host.notices.back(), (std::pair<std::string, bool>{"Saved.", false}));
}

TEST(PhpPage, ASavedSettingTheSeriesDoesntKnowShowsItsSuggestion)
{
    Fixture fixture;
    auto card = card_json();
    // The misspelt name stands in `changed` alone, missing from both `ini` and `known_ini`. The
    // page still gives it a line, after its fixed ones.
    card["changed"] = {{"memroy_limit", "1G"}};
    fixture.open(card);
    const auto& lines = fixture.page->ini_lines();
    ASSERT_EQ(lines.back().name, "memroy_limit");
    EXPECT_EQ(fixture.page->hint_of(lines.size() - 1),
              "PHP 8.2 has no setting named memroy_limit. Did you mean memory_limit?");
    // Its own edit line comes after the fixed ones', which keep their ids.
    auto* box = fixture.page->edit_line(static_cast<std::int32_t>(lines.size() - 1));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->control_id(), PhpFieldIds + 7);
    // The card's `ini` has no value under this name, and the box is empty.
    EXPECT_EQ(fixture.lines.at(PhpFieldIds + 7)->value, "");
    EXPECT_EQ(fixture.page->hint_of(0), "");
}

// The mark goes when the setting is typed again, or with the edits on Discard, which puts the
// saved value back.
TEST(PhpPage, AFailedSaveMarksTheSettingItNamesUntilItIsTypedAgainOrDiscarded)
{
    const struct {
        const char* name;
        bool discard;
        std::string shown;
        bool edits_left;
    } rows[] = {{"typed again", false, "512M", true}, {"discarded", true, "128M", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture fixture;
        fixture.open();
        // The page sends a value it can't judge; the refusal comes with the reply.
        fixture.type("memory_limit", "lots");
        ASSERT_TRUE(fixture.page->save());
        // The failed reply has no card, just an error. The name before its first colon,
        // memory_limit, is what gets marked, while the notice shows the error whole.
        fixture.reply(nullptr, true, "memory_limit: \"lots\" isn't a size");
        EXPECT_EQ(fixture.page->error_key(), "memory_limit");
        EXPECT_EQ(fixture.host.notices.back(),
                  (std::pair<std::string, bool>{"Couldn't save: memory_limit: \"lots\" isn't a size", true}));
        // A refused save keeps the edits, so the user can correct the value instead of typing it
        // again.
        EXPECT_FALSE(fixture.page->edits().empty());
        if (row.discard)
            fixture.page->discard();
        else
            fixture.type("memory_limit", "512M");
        EXPECT_EQ(fixture.page->error_key(), "");
        // Once "512M" is typed, the pending value is shown; after a discard it is the card's 128M.
        EXPECT_EQ(fixture.page->item_element({item_kind::php_field, -1, 0}).value, row.shown);
        EXPECT_EQ(!fixture.page->edits().empty(), row.edits_left);
    }
}

TEST(PhpPage, TheSearchLineFiltersTheExtensionsAndEscapeEmptiesIt)
{
    Fixture fixture;
    fixture.open();
    // The search line has the first id of the page's range, and the setting lines follow it.
    auto* search = fixture.lines.at(PhpFieldIds);
    search->value = "xd";
    fixture.page->on_edit_change(PhpFieldIds);
    std::size_t hidden = 0;
    auto rows = fixture.page->visible_extension_rows(hidden);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "xdebug");
    ASSERT_TRUE(search->filter);
    // 0x1B is Escape. True means that the line has used the key itself, so it goes no further.
    EXPECT_TRUE(search->filter(0x1B));
    // The four extensions are back without a call to `on_edit_change`: the key filter empties the
    // search and refreshes the rows by itself.
    EXPECT_EQ(fixture.page->visible_extension_rows(hidden).size(), 4u);
    // An empty search line lets Escape close the window.
    EXPECT_FALSE(search->filter(0x1B));
}

// The settings tree names rows and lines by their data and shows what is pending.
TEST(PhpPage, ItemElementsCarryTheNamesAndThePendingStates)
{
    Fixture fixture;
    fixture.open();
    SettingsItem exif{item_kind::php_extension, -1, 1};
    // Ids are built from names, not indexes, so they stay the same when rows move or are filtered.
    EXPECT_EQ(fixture.page->element_id(exif), "php/ext/exif");
    EXPECT_EQ(fixture.page->element_id({item_kind::php_field, -1, 0}), "php/field/memory_limit");
    // A reset button shares the index of its setting line: 6 is display_errors here and in the
    // field tests below.
    EXPECT_EQ(fixture.page->element_id({item_kind::php_reset, -1, 6}), "php/reset/display_errors");
    EXPECT_EQ(fixture.page->element_id({item_kind::php_save, -1, -1}), "php/save");
    auto row = fixture.page->item_element(exif);
    EXPECT_EQ(row.role, access::ElementRole::check_box);
    EXPECT_EQ(row.toggled, false);
    fixture.page->command(exif);
    (void)fixture.page->layout({0, 900, 0});
    EXPECT_EQ(fixture.page->item_element(exif).toggled, true);
    // display_errors is picked from a menu, so it reads as a combo box, while memory_limit is
    // typed and reads as an edit line.
    auto choice = fixture.page->item_element({item_kind::php_field, -1, 6});
    EXPECT_EQ(choice.role, access::ElementRole::combo_box);
    EXPECT_EQ(choice.name, "display_errors");
    EXPECT_EQ(choice.value, "On");
    auto typed = fixture.page->item_element({item_kind::php_field, -1, 0});
    EXPECT_EQ(typed.role, access::ElementRole::edit_line);
    EXPECT_EQ(typed.value, "128M");
    // The exif toggle above is still pending at this point.
    EXPECT_TRUE(fixture.page->item_element({item_kind::php_save, -1, -1}).enabled);
    // The version is a choice box named for what it chooses, showing the installed version.
    auto version = fixture.page->item_element({item_kind::php_version, -1, -1});
    EXPECT_EQ(version.role, access::ElementRole::combo_box);
    EXPECT_TRUE(version.expandable);
    EXPECT_EQ(version.name, "PHP, Version");
    // The version comes from the host's installed runtimes, where 8.2.10 is the newest 8.2, and
    // not from the card, which says 8.2.26.
    EXPECT_EQ(version.value, "PHP 8.2.10");
    EXPECT_TRUE(version.enabled);
}

// A screen reader hears a row's note with its box: an extension this PHP lacks reads as ticked
// and "not in this PHP", xdebug as slowing PHP, the rest without help. In Arabic the note comes
// without the direction controls its drawn text has, or the page's tree would add the drawn note
// to it a second time.
TEST(PhpPage, AnExtensionsNoteIsItsBoxsHelp)
{
    const struct {
        UiLanguage language;
        std::string missing;
        std::string slows;
    } cases[] = {{UiLanguage::english, "not in this PHP", "slows PHP"},
                 {UiLanguage::arabic, "غير موجود في هذا الإصدار من PHP", "يبطّئ PHP"}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.missing);
        Fixture fixture;
        fixture.host.language_value = row.language;
        json card = card_json();
        // On and missing at once: the setting asks for an extension that this PHP doesn't have.
        card["extensions"].push_back({{"name", "curl"}, {"on", true}, {"missing", true}});
        fixture.open(card);
        std::vector<SettingsItem> items;
        fixture.page->items(items);
        std::map<std::string, access::UiElement> rows;
        // Goes through the items the page lists and keys them by name, so the checks don't depend
        // on where the page puts the added extension.
        for (const auto& item : items) {
            if (item.kind == item_kind::php_extension)
                rows[fixture.page->element_id(item).substr(std::string_view("php/ext/").size())] =
                    fixture.page->item_element(item);
        }
        // Must stop the test here, since `rows["curl"]` would otherwise insert an empty element
        // and the checks below would read that.
        ASSERT_EQ(rows.count("curl"), 1u);
        EXPECT_TRUE(rows["curl"].toggled);
        EXPECT_EQ(rows["curl"].help, row.missing);
        EXPECT_EQ(rows["xdebug"].help, row.slows);
        EXPECT_EQ(rows["exif"].help, "");
    }
}

// An extension's note ("not in this PHP", "slows PHP") shows whole in each language: a column too
// narrow for a name with its note makes the grid's columns fewer and wider.
TEST(PhpPage, ExtensionNotesShowWhole)
{
    for (const auto& row : test::EveryLanguage) {
        SCOPED_TRACE(row.name);
        Fixture fixture;
        fixture.host.language_value = row.language;
        json card = card_json();
        card["extensions"].push_back({{"name", "zip"}, {"on", true}, {"missing", true}});
        fixture.open(card);
        std::vector<TextRun> runs;
        {
            // The canvas fills `runs` as the page paints, at the same width of 900 that `reply`
            // laid the page out with. The inner block ends the canvas before the runs are read.
            Canvas canvas(runs, 900, is_rtl(row.language));
            fixture.page->paint_texts(canvas);
        }
        for (auto id : {UiTextId::not_php, UiTextId::slows_php}) {
            std::string note(ui_text(row.language, id));
            SCOPED_TRACE(note);
            // Looks for a run that equals the note in full, so a shortened text wouldn't be found.
            auto run =
                std::find_if(runs.begin(), runs.end(), [&](const TextRun& painted) { return painted.text == note; });
            ASSERT_NE(run, runs.end());
            // The size counts bytes, not letters: "slows PHP" has 9 and needs 63, while an Arabic
            // letter takes two bytes in UTF-8 and so needs 14.
            EXPECT_GE(run->rect.width(), static_cast<std::int32_t>(note.size()) * 7);  // the fake's 7 a byte
        }
    }
}

// A choice line and the version button offer their values in a menu, the shown one ticked.
TEST(PhpPage, MenusOfferTheChoicesAndTheInstalledSeries)
{
    Fixture fixture;
    fixture.open();
    // 101 picks the second entry, so display_errors goes from On to Off.
    fixture.menu_answer = 101;
    fixture.page->command({item_kind::php_field, -1, 6});
    ASSERT_EQ(fixture.menus.size(), 1u);
    EXPECT_EQ(fixture.menus[0], (std::vector<std::pair<std::string, bool>>{{"On", true}, {"Off", false}}));
    EXPECT_EQ(fixture.page->edits().ini.at("display_errors"), std::optional<std::string>("Off"));
    // A value that isn't one of the choices comes last, ticked.
    auto odd = card_json();
    odd["ini"]["error_reporting"] = "E_ALL & ~E_STRICT";
    // Drops the pending Off first; otherwise the later check that nothing is pending would fail
    // whatever the second menu did.
    fixture.page->discard();
    fixture.page->on_entry();
    fixture.reply(odd, false);
    // The menu is closed without a choice, so it is recorded but must leave no edit behind.
    fixture.menu_answer = 0;
    fixture.page->command({item_kind::php_field, -1, 7});
    ASSERT_EQ(fixture.menus.size(), 2u);
    EXPECT_EQ(fixture.menus[1].back(), (std::pair<std::string, bool>{"E_ALL & ~E_STRICT", true}));
    EXPECT_TRUE(fixture.page->edits().empty());
    // 100 picks the first entry, 8.3. No edits are pending, so the page changes series at once and
    // reads the new card.
    fixture.menu_answer = 100;
    fixture.page->command({item_kind::php_version, -1, -1});
    EXPECT_EQ(fixture.menus[2],
              (std::vector<std::pair<std::string, bool>>{{"PHP 8.3.0", false}, {"PHP 8.2.10", true}}));
    EXPECT_EQ(fixture.page->series(), "8.3");
    EXPECT_EQ(fixture.gets.back(), "8.3");
}

// The service names the file; the desktop's handler gets its path as it stands.
TEST(PhpPage, ThePhpIniFilesOpenInTheDesktopsHandler)
{
    struct Row {
        const char* name;
        bool final_ini;
        bool fails;
        std::pair<std::string, bool> notice;
    };
    const Row rows[] = {
        {"own lines",
         false,
         false,
         {"Opened in the text editor. Zephrakon uses your edits a few seconds after you save the file.", false}},
        {"composed file",
         true,
         false,
         {"Opened in the text editor to read: the php.ini this PHP version uses. A project's own changes come after "
          "it.",
          false}},
        {"no handler", false, true, {"Couldn't open the php.ini file: /d/php/8.2 a/custom.ini", true}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture fixture;
        fixture.open();
        fixture.open_fails = row.fails;
        // The click sends a request; the file opens later, when a snapshot brings the path.
        fixture.page->command({row.final_ini ? item_kind::php_final_ini : item_kind::php_edit_ini, -1, -1});
        ASSERT_EQ(fixture.ini_asks.size(), 1u);
        // The space in the path shows that it reaches the handler without quotes or escapes.
        fixture.host.snapshot_value.ini_path = "/d/php/8.2 a/custom.ini";
        fixture.host.snapshot_value.ini_final = row.final_ini;
        // The page compares this id with the one it was given and opens the file just when they
        // match.
        fixture.host.snapshot_value.ini_request = fixture.ini_asks.back();
        fixture.page->on_snapshot(fixture.host.snapshot_value, false);
        // The path is expected in the failing row too, because the fake records it before it
        // fails.
        EXPECT_EQ(fixture.opened, (std::vector<std::string>{"/d/php/8.2 a/custom.ini"}));
        EXPECT_EQ(fixture.host.notices.back(), row.notice);
    }
}

TEST(PhpPage, LeavingWithChangesAsksFirst)
{
    struct Row {
        const char* name;
        LeaveAnswer answer;
        bool leaves;
        bool edits_stay;
        std::size_t saves;
    };
    // Choosing save doesn't leave yet: `may_leave` returns false, one save is out, and the edits
    // stay until its reply. "Don't save" drops the edits and leaves at once.
    const Row rows[] = {
        {"cancel", LeaveAnswer::cancel, false, true, 0},
        {"don't save", LeaveAnswer::dont_save, true, false, 0},
        {"save waits for the reply", LeaveAnswer::save, false, true, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture fixture;
        fixture.open();
        // With nothing pending the page lets go without a question.
        EXPECT_TRUE(fixture.page->may_leave(LeaveReason::switch_page));
        EXPECT_TRUE(fixture.questions.empty());
        // The page was just allowed to leave, so it is entered and answered again before the part
        // with edits.
        fixture.page->on_entry();
        fixture.reply(card_json(), false);
        fixture.type("memory_limit", "256M");
        fixture.answer = row.answer;
        EXPECT_EQ(fixture.page->may_leave(LeaveReason::switch_page), row.leaves);
        EXPECT_EQ(fixture.questions, (std::vector<std::string>{"Save your changes to PHP 8.2?"}));
        EXPECT_EQ(!fixture.page->edits().empty(), row.edits_stay);
        EXPECT_EQ(fixture.sets.size(), row.saves);
    }
}

// Save in the leave question goes on only once the save succeeded: to the page that was asked
// for, or closing the window; a refused save keeps the user on the page with the edits.
TEST(PhpPage, ASaveTheLeaveQuestionStartedGoesOnWhenItSucceeds)
{
    for (auto reason : {LeaveReason::switch_page, LeaveReason::close_window}) {
        for (bool succeeds : {true, false}) {
            bool closing = reason == LeaveReason::close_window;
            SCOPED_TRACE(std::string(closing ? "close, " : "switch, ") + (succeeds ? "saved" : "refused"));
            Fixture fixture;
            fixture.open();
            fixture.type("memory_limit", "256M");
            fixture.answer = LeaveAnswer::save;
            // The page the user wanted to go to, which the host remembers while the save runs.
            fixture.host.requested = 4;
            EXPECT_FALSE(fixture.page->may_leave(reason));
            ASSERT_EQ(fixture.sets.size(), 1u);
            // Neither way of leaving may happen before the reply, as the save could still be
            // refused.
            EXPECT_TRUE(fixture.host.opened_pages.empty());
            EXPECT_EQ(fixture.host.closes_after_save, 0);
            if (succeeds)
                fixture.reply(card_json(), true);
            else
                fixture.reply(nullptr, true, "memory_limit: no");
            // A successful save leads to exactly one of the two: page 4 opens after a switch, or
            // the window closes once. A refused save leads to neither.
            bool opened = succeeds && !closing;
            EXPECT_EQ(fixture.host.opened_pages, opened ? std::vector<std::uint8_t>{4} : std::vector<std::uint8_t>{});
            EXPECT_EQ(fixture.host.closes_after_save, succeeds && closing ? 1 : 0);
            EXPECT_EQ(fixture.page->edits().empty(), succeeds);
        }
    }
}

// The page takes only the results of its own requests: a read it has since asked again (the same
// series, or another), another sender's save, and a php.ini path it never asked for leave what it
// shows and what it waits on as they are.
TEST(PhpPage, TakesOnlyTheResultsOfItsOwnRequests)
{
    // Differs from the normal card in one value, so a stray answer that was taken would show as
    // 64M.
    auto stale = card_json();
    stale["ini"]["memory_limit"] = "64M";
    struct Row {
        const char* name;
        bool reads_again;  // the page reads the series again before the stray answer comes
        bool saving;       // a save of its own is out
    };
    const Row rows[] = {
        {"the same series read again", true, false},
        {"another sender's save while the page's own is out", false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture fixture;
        fixture.open();
        // In the first row the stray id belongs to a read that a second `on_entry` has replaced.
        // In the other it lies 100 past the last id handed out, so the page never received it.
        const RequestId stray = row.reads_again
            ? test::stray_request([&] { fixture.page->on_entry(); }, [&] { return fixture.last_get; }, true)
            : fixture.last_id + 100;
        if (row.saving) {
            fixture.type("memory_limit", "256M");
            ASSERT_TRUE(fixture.page->save());
        }
        fixture.reply(stale, row.saving, {}, stray);
        // After the stray answer the page still waits: for its second read in the first row, for
        // its own save in the second.
        EXPECT_EQ(fixture.page->loading(), !row.saving);
        EXPECT_EQ(fixture.page->saving(), row.saving);
        // Without an id this answers the page's own last request, which ends the wait and brings
        // the 128M card.
        fixture.reply(card_json(), row.saving);
        EXPECT_FALSE(fixture.page->loading());
        EXPECT_FALSE(fixture.page->saving());
        ASSERT_TRUE(fixture.page->card().has_value());
        EXPECT_EQ(fixture.page->card()->ini.at("memory_limit"), "128M");
    }
    Fixture fixture;
    fixture.open();
    fixture.host.snapshot_value.ini_path = "/d/php/8.2/custom.ini";
    // An id the page was never given, so the path beside it must not be opened.
    fixture.host.snapshot_value.ini_request = fixture.last_id + 100;
    fixture.page->on_snapshot(fixture.host.snapshot_value, false);
    EXPECT_TRUE(fixture.opened.empty());
}

}  // namespace
}  // namespace zephrakon::window
