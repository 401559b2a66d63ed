// The settings page's element tree as a screen reader gets it: where painted texts go (names,
// help texts, values, text elements and their ids), which card holds what, the reading order,
// card names, help for equal names and what is offscreen; and the names and scroll figures the
// window gives its elements.
#include "window/settings/settings_elements.h"

#include <gtest/gtest.h>

#include "window/access/control_elements.h"
#include "window/access/element_makers.h"

namespace zephrakon::window {
namespace {

using access::ElementRole;
using access::UiElement;

// Rectangles are left, top, right, bottom, so the page shows x from 200 to 1000 and y from 0 to
// 700.
constexpr window::Rect Visible{200, 0, 1000, 700};

// A card starts without a name because the tree takes it from the texts inside. The two flags are
// what sets a card apart from an item here: true and false for a card, the reverse for an item.
PageElement card(std::string id, window::Rect rect)
{
    auto element = access::make_text_element(std::move(id), "");
    element.role = ElementRole::group;
    element.rect = rect;
    return {std::move(element), true, false};
}

PageElement item(UiElement element, window::Rect rect)
{
    element.rect = rect;
    return {std::move(element), false, true};
}

// Font classes 0 and 1 are headings and 2 is body text. With an empty id the tree makes one from
// the words and a running number; a given id is used instead of the words.
PageText text(window::Rect rect, std::string words, int font_class = 2, std::string id = {})
{
    return {rect, std::move(words), font_class, std::move(id)};
}

// The page's subtree, one element a line: depth, id, role number, name and, when set, help and
// value.
struct Built {
    access::ElementTree tree;
    ElementRects rects;

    // Starts at the first child of element 0, the page itself, so the page has no line in the
    // outline.
    [[nodiscard]] std::string outline() const
    {
        std::string out;
        add_lines(out, element_at(0)->first_child, 0);
        return out;
    }

    [[nodiscard]] const UiElement* find(std::string_view id) const
    {
        return access::element_at(tree, access::element_index_by_id(tree, id));
    }

private:
    [[nodiscard]] const UiElement* element_at(std::int32_t at) const { return access::element_at(tree, at); }

    // Siblings are walked by the loop and children by recursion, two spaces deeper each time. The
    // loop ends when an index leads to no element. Roles are printed as their enum numbers, such
    // as 2 for a text and 3 for a button, so renumbering the enum changes every expected outline.
    void add_lines(std::string& out, std::int32_t at, int depth) const
    {
        for (const auto* e = element_at(at); e != nullptr; e = element_at(e->next_sibling)) {
            out += std::string(static_cast<std::size_t>(depth * 2), ' ') + e->id + " (" +
                std::to_string(static_cast<int>(e->role)) + ") " + e->name;
            if (!e->help.empty())
                out += " | help: " + e->help;
            if (!e->value.empty())
                out += " | value: " + e->value;
            out += "\n";
            add_lines(out, e->first_child, depth + 1);
        }
    }
};

// The page has to be added first, as its index is the root that all else hangs from. link_children
// comes after the last element, since outline() follows the child and sibling links. The vector is
// taken by value because settings_element_tree empties it, while the texts are only read.
Built build(std::vector<PageElement> elements, const std::vector<PageText>& texts, window::Rect visible = Visible)
{
    Built built;
    auto page = access::make_text_element("page", "Ports & HTTPS");
    page.role = ElementRole::group;
    auto root = built.tree.add(-1, std::move(page));
    settings_element_tree(built.tree, root, "page/", elements, texts, visible, UiLanguage::english, built.rects);
    EXPECT_TRUE(elements.empty()) << "the proposed elements are consumed";
    built.tree.link_children();
    return built;
}

TEST(SettingsElementTree, TextsOnAnItemNameItThenBecomeItsHelp)
{
    // The first text on an item becomes its name, the next its help, and a further one is joined
    // to the help by a comma and a space. A text the item already carries is dropped, so the
    // second "Automatic" adds nothing.
    auto choice = access::make_radio_element("ports/choice/0", "", true, true);
    auto https = access::make_switch_element("ports/switch/0", "", false, true, UiLanguage::english);
    auto built =
        build({item(choice, {220, 100, 600, 140}), item(https, {220, 200, 600, 240})},
              {text({240, 102, 500, 118}, "Automatic"), text({240, 120, 500, 136}, "80 and 443, or the next free ones"),
               // Drawn a third time: nothing new.
               text({240, 120, 500, 136}, "Automatic"), text({240, 202, 500, 218}, "HTTPS for projects"),
               text({240, 220, 500, 236}, "Each project also answers on https"),
               text({240, 220, 500, 236}, "with a certificate of its own")});
    EXPECT_EQ(built.outline(),
              "ports/choice/0 (13) Automatic | help: 80 and 443, or the next free ones\n"
              "ports/switch/0 (4) HTTPS for projects | help: Each project also answers on https, with a "
              "certificate of its own\n");
}

TEST(SettingsElementTree, ATextOnAComboBoxIsItsValueOnlyWhileItHasNone)
{
    // The boxes keep the names they were made with. The first has no value and takes "2.4" from
    // the drawing; the second keeps 8.3, and the drawn "8.2" ends up neither in its help nor as an
    // element of its own.
    auto empty = access::make_combo_element("apache/version", "Apache", "", true);
    auto chosen = access::make_combo_element("php/version", "PHP", "8.3", true);
    auto built = build({item(empty, {220, 100, 500, 130}), item(chosen, {520, 100, 800, 130})},
                       {text({230, 105, 490, 125}, "2.4"), text({530, 105, 790, 125}, "8.2")});
    EXPECT_EQ(built.outline(),
              "apache/version (10) Apache | value: 2.4\n"
              "php/version (10) PHP | value: 8.3\n");
}

// The smallest item holding a text's centre takes it; an empty rectangle is never taken.
TEST(SettingsElementTree, TheSmallestItemTakesATextAndAnEmptyOneStandsAlone)
{
    // The centre of "Remove", 790 by 130, lies in both buttons, and the inner one wins with 180 by
    // 40 against 680 by 60. "Nowhere" has no width: its centre is inside the outer button too, but
    // it becomes a text element and the button stays unnamed.
    auto row = access::make_button_element("runtimes/button/0", "", true);
    auto inner = access::make_button_element("runtimes/button/1", "", true);
    auto built = build({item(row, {220, 100, 900, 160}), item(inner, {700, 110, 880, 150})},
                       {text({720, 120, 860, 140}, "Remove"), text({300, 120, 300, 140}, "Nowhere")});
    EXPECT_EQ(built.outline(),
              "runtimes/button/0 (3) \n"
              "runtimes/button/1 (3) Remove\n"
              "page/text/Nowhere#0 (2) Nowhere\n");
    // An empty rectangle covers nothing of the visible area, so it counts as offscreen even at a
    // position inside it.
    const auto* alone = built.find("page/text/Nowhere#0");
    ASSERT_NE(alone, nullptr);
    EXPECT_TRUE(alone->offscreen);
}

// A page makes an item's name and help from the text table, whose Arabic and Kurdish texts carry
// direction controls; the drawn text has lost them. Either way the text is found in the item once,
// and the item reads without the controls.
TEST(SettingsElementTree, ATextMeetsItsItemWithOrWithoutDirectionControls)
{
    // The same words in three forms: plain, between right-to-left marks, and in a right-to-left
    // isolate. Comparing them byte by byte would find them different and read the note twice.
    const std::string note = "غير موجود في هذا الإصدار من PHP";
    const std::string marked = "\u200F" + note + "\u200F";
    const std::string isolated = "\u2067" + note + "\u2069";
    const struct {
        const char* what;
        std::string name;
        std::string help;
        std::string drawn;
        const char* outline;
    } cases[] = {
        {"help marked, drawn plain", "curl", marked, note, "php/ext/curl (12) curl | help: "},
        {"help isolated, drawn plain", "curl", isolated, note, "php/ext/curl (12) curl | help: "},
        {"help plain, drawn marked", "curl", note, marked, "php/ext/curl (12) curl | help: "},
        {"both marked", "curl", marked, isolated, "php/ext/curl (12) curl | help: "},
        {"name marked, drawn plain", "\u202B" + note + "\u202C", "", note, "php/ext/curl (12) "},
        {"nothing made, drawn marked", "", "", "\u200E" + note + "\u200E", "php/ext/curl (12) "},
        {"neither marked", "curl", note, note, "php/ext/curl (12) curl | help: "},
    };
    // Each expected outline is the row's beginning plus the plain note, so a leftover control or a
    // second copy of the note fails the comparison.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        auto box = access::make_toggle_element("php/ext/curl", "", true, true);
        box.name = row.name;
        box.help = row.help;
        auto built = build({item(box, {220, 100, 600, 140})}, {text({240, 110, 580, 130}, row.drawn)});
        EXPECT_EQ(built.outline(), row.outline + note + "\n");
    }
}

TEST(SettingsElementTree, MaskedDotsReadAsHiddenAndAFixedIdKeepsTheValueOutOfIds)
{
    // Only a text made wholly of dots reads as "Hidden"; two dots and a letter stay as drawn. With
    // a fixed id the element is found under the same id whether the value is masked or shown, and
    // the value doesn't leak into it. Fixed ids get no running number.
    const std::string six = "\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF";
    auto built =
        build({},
              {text({220, 100, 400, 120}, six, 2, "db/root-value"), text({220, 130, 400, 150}, "\u25CF\u25CFa"),
               text({220, 160, 400, 180}, "Pb7eHkHvUufRduTHbq2Y", 2, "db/root-value")});
    EXPECT_EQ(built.outline(),
              "page/db/root-value (2) Hidden\n"
              "page/text/\u25CF\u25CFa#0 (2) \u25CF\u25CFa\n"
              "page/db/root-value (2) Pb7eHkHvUufRduTHbq2Y\n");
}

TEST(SettingsElementTree, LongTextsAreCutAtACharacterForTheirIds)
{
    // The parentheses matter: with braces, std::string would take 60 and 'a' as two characters
    // instead of a count and a character.
    const std::string sixty(60, 'a');
    const std::string fifty_nine(59, 'b');
    // Ids keep at most 60 bytes of a text. In the second row the two-byte character would be split
    // by a cut at 60, so the cut moves back to 59 and the id stays valid UTF-8.
    const struct {
        const char* name;
        std::string text;
        std::string id;
    } rows[] = {
        {"61 bytes, byte 60 starts a character", sixty + "z", "page/text/" + sixty + "#0"},
        {"a two-byte character at bytes 59 and 60", fifty_nine + "\u00e9" + "tail", "page/text/" + fifty_nine + "#0"},
        {"60 bytes are kept whole", sixty, "page/text/" + sixty + "#0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto built = build({}, {text({220, 100, 900, 120}, row.text)});
        EXPECT_NE(built.find(row.id), nullptr) << built.outline();
    }
    // The running number counts equal ids after the cut, so two long texts that differ only past
    // byte 60 get #0 and #1. Their names keep the whole text.
    auto twice = build({},
                       {text({220, 100, 900, 120}, sixty + "first"), text({220, 130, 900, 150}, sixty + "second"),
                        text({220, 160, 900, 180}, "Web ports"), text({220, 190, 900, 210}, "Web ports")});
    EXPECT_EQ(twice.outline(),
              "page/text/" + sixty + "#0 (2) " + sixty + "first\n" + "page/text/" + sixty + "#1 (2) " + sixty +
                  "second\n" + "page/text/Web ports#0 (2) Web ports\n" + "page/text/Web ports#1 (2) Web ports\n");
}

// Children follow the screen: a card's heading and status line come before its buttons, and the
// card enters just before its first child, named by its title even when a description is above.
TEST(SettingsElementTree, CardsComeInReadingOrderNamedByTheirTitle)
{
    // The cards are passed lower one first and still come out by position. A text or button
    // belongs to the card that surrounds it, and the page heading, above both, stays at the top
    // level. "Root access" names its card by its font class, though "Only on this computer" is
    // drawn higher.
    auto start = access::make_button_element("db/start", "Start", true);
    auto stop = access::make_button_element("db/stop", "Stop", false);
    auto built =
        build({card("db/card/root", {210, 400, 990, 600}), card("db/card/server", {210, 100, 990, 300}),
               item(start, {700, 120, 780, 150}), item(stop, {800, 120, 880, 150})},
              {text({200, 20, 900, 50}, "Database (MariaDB)", 0), text({230, 110, 600, 130}, "Server", 1),
               text({230, 135, 600, 150}, "Sleeping on port 3307"), text({230, 405, 600, 420}, "Only on this computer"),
               text({230, 425, 600, 445}, "Root access", 1), text({230, 450, 600, 470}, "Root's password")});
    EXPECT_EQ(built.outline(),
              "page/text/Database (MariaDB)#0 (2) Database (MariaDB)\n"
              "db/card/server (1) Server\n"
              "  page/text/Server#0 (2) Server\n"
              "  db/start (3) Start\n"
              "  db/stop (3) Stop\n"
              "  page/text/Sleeping on port 3307#0 (2) Sleeping on port 3307\n"
              "db/card/root (1) Root access\n"
              "  page/text/Only on this computer#0 (2) Only on this computer\n"
              "  page/text/Root access#0 (2) Root access\n"
              "  page/text/Root's password#0 (2) Root's password\n");
    // Font class 0 gives heading level 1, class 1 gives level 2, and body text gives 0, no
    // heading.
    EXPECT_EQ(built.find("page/text/Database (MariaDB)#0")->heading_level, 1);
    EXPECT_EQ(built.find("page/text/Server#0")->heading_level, 2);
    EXPECT_EQ(built.find("page/text/Sleeping on port 3307#0")->heading_level, 0);
}

TEST(SettingsElementTree, ACardWithoutATitleTakesItsFirstTextAndAnEmptyOneStaysUnnamed)
{
    // Both texts are body text, so the upper one names the card and is also kept as its child. A
    // card without texts isn't dropped.
    auto built = build({card("shared/card/card", {210, 100, 990, 300}), card("ports/card/empty", {210, 400, 990, 500})},
                       {text({230, 110, 600, 130}, "www folder"), text({230, 140, 600, 160}, "/srv/www")});
    EXPECT_EQ(built.outline(),
              "shared/card/card (1) www folder\n"
              "  page/text/www folder#0 (2) www folder\n"
              "  page/text//srv/www#0 (2) /srv/www\n"
              "ports/card/empty (1) \n");
}

// Equal names on different cards are told apart by the cards; a name of its own stays as it is.
TEST(SettingsElementTree, EqualNamesTakeTheirCardsNamesAsHelp)
{
    // The help comes from the cards' names, which themselves come from the title texts, so cards
    // have to be named before equal names are sorted out. "Open" occurs once and gets no help,
    // though its card has a name.
    auto trust_a = access::make_button_element("ports/trust", "Trust", true);
    auto trust_b = access::make_button_element("ports/trust-b", "Trust", true);
    auto alone = access::make_button_element("ports/open-cert", "Open", true);
    auto built = build(
        {card("ports/card/ca", {210, 100, 990, 300}), card("ports/card/other", {210, 400, 990, 600}),
         item(trust_a, {700, 200, 780, 230}), item(trust_b, {700, 500, 780, 530}), item(alone, {800, 500, 880, 530})},
        {text({230, 110, 600, 130}, "Local certificate authority", 1), text({230, 410, 600, 430}, "Browsers", 1)});
    EXPECT_EQ(built.find("ports/trust")->help, "Local certificate authority");
    EXPECT_EQ(built.find("ports/trust-b")->help, "Browsers");
    EXPECT_EQ(built.find("ports/open-cert")->help, "");
}

TEST(SettingsElementTree, WhatIsScrolledOutIsOffscreenAndKeepsItsWholeRectangle)
{
    auto gone = access::make_button_element("php/save", "Save", true);
    auto half = access::make_button_element("php/discard", "Discard", true);
    auto built = build({item(gone, {220, 800, 300, 830}), item(half, {220, 680, 300, 720})},
                       {text({230, -40, 600, -20}, "PHP")});
    // An element partly in view has its rectangle clipped: "php/discard" ends at 700 instead of
    // 720, while the rects map keeps 720. One fully outside isn't clipped to nothing but keeps its
    // rectangle and is marked offscreen.
    const struct {
        const char* id;
        bool offscreen;
        window::Rect rect;
        window::Rect whole;
    } rows[] = {
        {"php/save", true, {220, 800, 300, 830}, {220, 800, 300, 830}},
        {"php/discard", false, {220, 680, 300, 700}, {220, 680, 300, 720}},
        {"page/text/PHP#0", true, {230, -40, 600, -20}, {230, -40, 600, -20}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        const auto* element = built.find(row.id);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->offscreen, row.offscreen);
        EXPECT_EQ(element->rect, row.rect);
        EXPECT_TRUE(element->scroll_item);
        ASSERT_TRUE(built.rects.contains(row.id));
        EXPECT_EQ(built.rects.at(row.id), row.whole);
    }
}

TEST(SettingsElementNames, ResetLinksAndRuntimeRows)
{
    EXPECT_EQ(reset_text("\u2068memory_limit\u2069", UiLanguage::english), "Reset memory_limit");

    // A numbered version follows the label, with no leading space when the label is empty.
    // "latest" stands without the label, and an empty version gives an empty text.
    RuntimeRow row;
    row.version = "8.3.12";
    EXPECT_EQ(label_with_value("PHP", row), "PHP 8.3.12");
    EXPECT_EQ(label_with_value("", row), "8.3.12");
    row.version = "latest";
    EXPECT_EQ(label_with_value("PHP", row), "latest");
    row.version.clear();
    EXPECT_EQ(label_with_value("PHP", row), "");

    // The parts come in a fixed order: label, installed or not, one tag, status. Always used
    // replaces the default tag, and a row that isn't installed shows no tag even with is_default
    // set.
    const struct {
        const char* name;
        bool installed;
        bool is_default;
        bool always_used;
        UiLanguage language;
        const char* text;
    } rows[] = {
        {"installed default", true, true, false, UiLanguage::english, "PHP 8.3.12, Installed, Default, Running"},
        {"always used wins over default", true, true, true, UiLanguage::english,
         "PHP 8.3.12, Installed, Always used, Running"},
        {"offered", false, true, false, UiLanguage::english, "PHP 8.3.12, Not installed, Running"},
    };
    row.version = "8.3.12";
    for (const auto& each : rows) {
        SCOPED_TRACE(each.name);
        row.installed = each.installed;
        row.is_default = each.is_default;
        row.always_used = each.always_used;
        EXPECT_EQ(runtime_row_text("PHP", row, "Running", each.language), each.text);
    }
    // Clears the flags left by the loop. An empty status must not leave a comma at the end, and
    // Arabic joins the parts with its own comma, U+060C.
    row = {};
    row.version = "8.3.12";
    EXPECT_EQ(runtime_row_text("PHP", row, "", UiLanguage::english), "PHP 8.3.12, Not installed");
    EXPECT_NE(runtime_row_text("PHP", row, "x", UiLanguage::arabic).find("\u060C "), std::string::npos);
}

TEST(SettingsElementNames, ScrollFigures)
{
    // The percentage is the position over what can be scrolled: 300 / (1000 - 400) is 50. It is
    // held between 0 and 100, so 900 gives 100 and -20 gives 0. Content that fits the view gives
    // -1, which also avoids dividing by zero. The size is the view over the content, 399 / 400
    // being 99.75, and is 100 for empty content.
    const struct {
        std::int32_t position, content, view;
        double percent, size;
    } rows[] = {
        {300, 1000, 400, 50.0, 40.0}, {0, 400, 400, -1.0, 100.0}, {900, 1000, 400, 100.0, 40.0},
        {-20, 1000, 400, 0.0, 40.0},  {0, 400, 399, 0.0, 99.75},  {0, 0, 400, -1.0, 100.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.position) + " " + std::to_string(row.content) + " " + std::to_string(row.view));
        EXPECT_DOUBLE_EQ(scroll_percent(row.position, row.content, row.view), row.percent);
        EXPECT_DOUBLE_EQ(view_size_percent(row.content, row.view), row.size);
    }
}

}  // namespace
}  // namespace zephrakon::window
