/*
 * Checks the rules behind the Apache card without a page or a service. JSON as the service would
 * send it is read into settings and wrapped in a card, and the label, tag, order and note
 * functions are asked about that card. Changes the user has not saved live apart from the card in
 * an ApacheEdits, so the questions about a module's state take both. The last step turns those
 * edits into the parameters of a save request.
 */
#include "window/servers/apache_card.h"

#include <gtest/gtest.h>

#include "core/encodings/text_direction.h"

namespace zephrakon::window {
namespace {

using nlohmann::json;

// Reads a result that the test expects to be valid. A refused one is reported with its JSON, and
// the empty settings then let the test run on instead of reading an optional without a value.
ApacheCard card_of(const json& result)
{
    auto settings = client::read_apache_settings(result);
    EXPECT_TRUE(settings.has_value()) << result.dump();
    return ApacheCard{settings.value_or(client::ApacheSettings{})};
}

std::vector<std::string> names(const std::vector<ApacheModuleRow>& rows)
{
    std::vector<std::string> out;
    for (const auto& row : rows)
        out.push_back(row.name);
    return out;
}

// The module list decides whether there is a card at all: it must be present and an array, though
// it may be empty. A missing version is no obstacle and reads as empty text.
TEST(ApacheCard, ReadsOnlyAResultWithAModuleList)
{
    struct Row {
        const char* name;
        json result;
        bool card;
    };
    const Row rows[] = {
        {"modules as an object", json::parse(R"({"modules": {}})"), false},
        {"no modules", json::parse(R"({"version": "2.4.62"})"), false},
        {"not an object", json::array(), false},
        {"empty modules", json::parse(R"({"modules": []})"), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(client::read_apache_settings(row.result).has_value(), row.card);
    }
    auto empty = card_of(json::parse(R"({"modules": []})"));
    EXPECT_EQ(empty.version, "");
    EXPECT_FALSE(empty.chosen.has_value());
    EXPECT_TRUE(empty.modules.empty());
}

TEST(ApacheCard, ChosenIsTextOrAbsentAndNamesTheNewestInstalled)
{
    // The first two fragments bring their own comma, so each can be spliced in front of the
    // version key. A null and a number both read as no choice, not as an error.
    for (const char* chosen : {R"("chosen": null,)", R"("chosen": 24,)", ""}) {
        SCOPED_TRACE(chosen);
        auto card = card_of(json::parse(std::string("{") + chosen +
                                        R"("version": "2.4.58", "versions": ["2.4.62", "2.4.58"], "modules": []})"));
        EXPECT_FALSE(card.chosen.has_value());
        // With no choice made, the label names 2.4.62 from the versions list, not the 2.4.58 in
        // version.
        EXPECT_EQ(apache_version_label(card, std::nullopt, UiLanguage::english), "Newest installed (2.4.62)");
    }
    // Without a versions list the label falls back to version.
    auto alone = card_of(json::parse(R"({"version": "2.4.58", "modules": []})"));
    EXPECT_EQ(apache_version_label(alone, std::nullopt, UiLanguage::english), "Newest installed (2.4.58)");
    EXPECT_EQ(apache_version_label(alone, std::string("2.4.62"), UiLanguage::english), "Apache 2.4.62");
    auto chosen = card_of(json::parse(R"({"chosen": "2.4.58", "modules": []})"));
    EXPECT_EQ(chosen.chosen, std::optional<std::string>("2.4.58"));
}

TEST(ApacheCard, ModulesWithoutANameAreDropped)
{
    // Four entries go in and one comes out: an empty name, a missing name and a bare number are
    // dropped without spoiling the rest. The fields rewrite lacks take their defaults.
    auto card = card_of(json::parse(R"({"modules": [{"name": ""}, {"on": true}, 7, {"name": "rewrite"}]})"));
    ASSERT_EQ(card.modules.size(), 1u);
    const auto& row = card.modules[0];
    EXPECT_EQ(row.name, "rewrite");
    EXPECT_FALSE(row.on);
    EXPECT_EQ(row.kind, "");
    EXPECT_EQ(row.why, "");
    EXPECT_TRUE(row.needs.empty());
}

// What is on is worked out from the card and the edits together, so switching one module can
// change the state of another.
TEST(ApacheCard, AModuleNeededByAnOnModuleIsOnLockedAndTagged)
{
    auto card = card_of(json::parse(R"({"modules": [
        {"name": "proxy", "on": true, "kind": "optional", "needs": ["proxy_http"]},
        {"name": "proxy_http", "on": true, "kind": "optional", "needed_by": ["proxy"]}]})"));
    ApacheEdits edits;
    const auto& helper = card.modules[1];
    EXPECT_TRUE(apache_module_on(card, edits, "proxy_http"));
    EXPECT_TRUE(apache_module_need(card, edits, helper));
    EXPECT_EQ(apache_module_tag(card, edits, helper, UiLanguage::english), "for proxy");
    EXPECT_EQ(apache_modules_on_count(card, edits), 2u);
    // The edit records proxy alone. proxy_http is off as well afterwards, although the card says
    // it is on, because proxy was what needed it; the count therefore falls from 2 to 0.
    card.toggle_module(edits, "proxy");
    EXPECT_EQ(edits.modules, (std::map<std::string, bool>{{"proxy", false}}));
    EXPECT_FALSE(apache_module_on(card, edits, "proxy_http"));
    EXPECT_FALSE(apache_module_need(card, edits, helper));
    EXPECT_EQ(apache_module_tag(card, edits, helper, UiLanguage::english), "");
    EXPECT_EQ(apache_modules_on_count(card, edits), 0u);
}

// Being needed does not override kind off: http2 reports the need and still stays off. A needed
// name that is not in the list, here missing, does not switch status off either.
TEST(ApacheCard, AModuleOffBehindNginxStaysOffWhenNeeded)
{
    auto card = card_of(json::parse(R"({"modules": [
        {"name": "http2", "kind": "off", "why": "http2"},
        {"name": "status", "on": true, "needs": ["http2", "missing"]}]})"));
    ApacheEdits edits;
    EXPECT_FALSE(apache_module_on(card, edits, "http2"));
    EXPECT_TRUE(apache_module_on(card, edits, "status"));
    EXPECT_TRUE(apache_module_need(card, edits, card.modules[0]));
    // A module of kind off ignores the switch, so no edit is left to save.
    card.toggle_module(edits, "http2");
    EXPECT_FALSE(edits.pending());
}

TEST(ApacheCard, TagsSayWhyAModuleIsLocked)
{
    struct Row {
        const char* name;
        const char* kind;
        const char* why;
        const char* tag;
    };
    const Row rows[] = {
        {"needed mpm", "needed", "mpm", "Zephrakon's choice"},
        {"needed unixd", "needed", "unixd", "Zephrakon's"},
        {"off https", "off", "https", "nginx does HTTPS"},
        {"off http2", "off", "http2", "nginx does HTTP/2"},
        {"off mpm", "off", "mpm", "Zephrakon's choice"},
        {"off other", "off", "other", "not used here"},
        {"free", "optional", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ApacheCard card;
        // Both lists at the end are empty, so no other module needs this one and the tag can come
        // from kind and why alone.
        card.modules.push_back({"m", false, row.kind, row.why, {}, {}});
        EXPECT_EQ(apache_module_tag(card, {}, card.modules[0], UiLanguage::english), row.tag);
    }
}

TEST(ApacheCard, ListsOnModulesFirstThenTheWellKnownOnesThenByName)
{
    auto card = card_of(json::parse(R"({"modules": [
        {"name": "zeta", "on": true}, {"name": "rewrite"}, {"name": "expires"}, {"name": "abc"},
        {"name": "ssl", "kind": "off", "why": "https"}, {"name": "alpha", "on": true}]})"));
    // alpha and zeta are on and come first; expires and rewrite are the well-known ones among the
    // rest; abc and ssl follow by name.
    EXPECT_EQ(names(apache_module_rows(card)),
              (std::vector<std::string>{"alpha", "zeta", "expires", "rewrite", "abc", "ssl"}));
}

// An edit is kept just while it differs from the card. Switching rewrite on and off again removes
// its entry instead of storing false, so pending() is false and nothing is left to save.
TEST(ApacheCard, SwitchingTwiceLeavesNoEditAndALockedModuleDoesNotSwitch)
{
    auto card = card_of(json::parse(R"({"modules": [
        {"name": "rewrite", "kind": "optional"}, {"name": "unixd", "on": true, "kind": "needed"}]})"));
    ApacheEdits edits;
    card.toggle_module(edits, "rewrite");
    EXPECT_EQ(edits.modules, (std::map<std::string, bool>{{"rewrite", true}}));
    card.toggle_module(edits, "rewrite");
    EXPECT_FALSE(edits.pending());
    card.toggle_module(edits, "unixd");
    // A name the card doesn't hold is ignored and must not create an edit.
    card.toggle_module(edits, "nothing");
    EXPECT_FALSE(edits.pending());
}

TEST(ApacheCard, SaveParamsHoldOnlyWhatWasEdited)
{
    ApacheEdits edits;
    EXPECT_EQ(client::requests::apache_settings_change(edits).params, json::object());
    edits.modules["rewrite"] = true;
    EXPECT_EQ(client::requests::apache_settings_change(edits).params, json::parse(R"({"modules": {"rewrite": true}})"));
    // The version edit is an optional inside an optional. An empty outer one means not edited and
    // leaves the key out; an outer one holding an empty inner one means the newest installed and
    // is sent as null.
    edits.version = std::optional<std::string>();
    EXPECT_EQ(client::requests::apache_settings_change(edits).params,
              json::parse(R"({"version": null, "modules": {"rewrite": true}})"));
    edits.version = std::optional<std::string>("2.4.58");
    edits.modules.clear();
    EXPECT_EQ(client::requests::apache_settings_change(edits).params, json::parse(R"({"version": "2.4.58"})"));
}

// The note depends on who uses Apache first and on whether it runs second. The entry _shared is
// not shown as a name: it becomes the words shared sites, joined with "and" when projects come
// before it.
TEST(ApacheCard, ApplyNoteSaysWhoRestarts)
{
    struct Row {
        const char* name;
        std::vector<std::string> used_by;
        bool running;
        const char* note;
    };
    const Row rows[] = {
        {"nobody, running", {}, true, "Applies when saved. No project uses Apache right now."},
        {"stopped",
         {"shop"},
         false,
         "Applies when saved. Apache isn't running now: it uses them the next time a project wakes it."},
        {"projects", {"shop", "blog"}, true, "Applies when saved: Apache restarts (about a second) for shop, blog."},
        {"with shared",
         {"shop", "_shared"},
         true,
         "Applies when saved: Apache restarts (about a second) for shop and shared sites."},
        {"shared alone", {"_shared"}, true, "Applies when saved: Apache restarts (about a second) for shared sites."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ApacheCard card;
        card.used_by = row.used_by;
        card.running = row.running;
        EXPECT_EQ(apache_apply_note(card, UiLanguage::english), row.note);
    }
    // In a right-to-left language the project names read left to right as one run.
    ApacheCard card;
    card.used_by = {"shop", "blog"};
    card.running = true;
    const std::string note = apache_apply_note(card, UiLanguage::arabic);
    EXPECT_NE(note.find(core::force_ltr("shop, blog")), std::string::npos) << note;
}

}  // namespace
}  // namespace zephrakon::window
