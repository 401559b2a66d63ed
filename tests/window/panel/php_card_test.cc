// What the PHP tab reads of a series: the php.get reply, the extension menu's order, the series a
// project shows and the hint for an unknown setting name.
#include "window/panel/php_card.h"

#include <gtest/gtest.h>

#include "window/panel/php_tab_layout.h"

namespace zephrakon::window {
namespace {

using nlohmann::json;

TEST(PhpCard, ReadsTheSeriesReply)
{
    // The reply mixes good and odd parts to show what the reader drops without giving up on the
    // rest: the third extension has no name and the setting "odd" is a number, not a string.
    // Left-out flags such as "base" for xdebug count as false.
    auto card =
        client::read_php_series_card(json::parse(R"({"series": "8.3", "version": "8.3.6", "extensions_fixed": false,
        "extensions": [{"name": "intl", "on": true, "base": true}, {"name": "xdebug", "on": false, "missing": true}, {"on": true}],
        "ini": {"memory_limit": "128M", "odd": 3}, "known_ini": ["zend.assertions", "memory_limit"]})"));
    EXPECT_TRUE(card.valid);
    EXPECT_EQ(card.version, "8.3.6");
    ASSERT_EQ(card.extensions.size(), 2U);
    EXPECT_EQ(card.extensions[1], (PhpExtensionRow{"xdebug", false, false, true}));
    EXPECT_EQ(card.ini, (std::map<std::string, std::string>{{"memory_limit", "128M"}}));
    // The names arrive with zend.assertions first and come out sorted.
    EXPECT_EQ(card.known_ini, (std::vector<std::string>{"memory_limit", "zend.assertions"}));
    // A reply that isn't an object gives a card marked invalid instead of an exception. A null
    // version, as in the next check, doesn't keep the other fields from being read.
    EXPECT_FALSE(client::read_php_series_card(json::array()).valid);
    EXPECT_TRUE(
        client::read_php_series_card(json::parse(R"({"series": "8.2", "version": null, "extensions_fixed": true})"))
            .extensions_fixed);
}

TEST(PhpCard, TheMenuListsWhatIsOnThenTheOptionalOnesThenTheRest)
{
    PhpCard card;
    // The names are added in an order unlike the expected one, so the sorting has to do the work.
    // The string_view makes the test compare text; two char pointers would compare addresses.
    for (const char* name : {"zip", "xdebug", "intl", "exif", "apcu"})
        card.extensions.push_back({name, std::string_view(name) == "intl", false, false});
    std::vector<std::string> names;
    for (const auto& row : php_extension_rows(card))
        names.push_back(row.name);
    EXPECT_EQ(names, (std::vector<std::string>{"intl", "exif", "xdebug", "apcu", "zip"}));
}

TEST(PhpCard, TheTabShowsTheProjectsSeriesElseTheNewestInstalled)
{
    // Each step adds a stronger source to the same project, so their order matters. With no wishes
    // the first installed version, 8.4.1, gives 8.4; the wish for 8.2 beats that; the project's
    // own version 8.3.6 beats the wish and gives 8.3. With none of the three there is no series.
    window::ProjectInfo project;
    window::RuntimeInfo installed{{"php", {"8.4.1", "8.2.20"}}};
    EXPECT_EQ(project_php_series(project, installed), "8.4");
    project.wants = window::ProjectWants{};
    project.wants->php = "8.2";
    EXPECT_EQ(project_php_series(project, installed), "8.2");
    project.php = "8.3.6";
    EXPECT_EQ(project_php_series(project, installed), "8.3");
    EXPECT_EQ(project_php_series(window::ProjectInfo{}, {}), std::nullopt);
}

TEST(PhpCard, AnUnknownNameGetsTheClosestKnownOne)
{
    // The result has three meanings. A name is a close match, as "memory_limt" is one letter short
    // of memory_limit, and letter case is ignored. An empty string means unknown with nothing
    // close. No value means there is nothing to say: the name is known, or the list is empty and
    // can't prove it wrong.
    std::vector<std::string> known{"max_input_time", "max_input_vars", "memory_limit"};
    EXPECT_EQ(suggest_name(known, "memory_limt"), "memory_limit");
    EXPECT_EQ(suggest_name(known, "MAX_INPUT_VARX"), "max_input_vars");
    EXPECT_EQ(suggest_name(known, "zzz"), "");
    EXPECT_EQ(suggest_name(known, "completely_else"), "");
    EXPECT_EQ(suggest_name(known, "memory_limit"), std::nullopt);
    EXPECT_EQ(suggest_name({}, "memory_limit"), std::nullopt);
    // The hint turns those results into a sentence: a close match adds the question, an empty one
    // says the setting would be ignored. Without a card there is no list to judge by, so the hint
    // stays empty.
    PhpCard card;
    card.known_ini = known;
    EXPECT_EQ(php_line_hint(&card, "8.3", "memory_limt", window::UiLanguage::english),
              "PHP 8.3 has no setting named memory_limt. Did you mean memory_limit?");
    EXPECT_EQ(php_line_hint(&card, "8.3", "qq", window::UiLanguage::english),
              "PHP 8.3 has no setting named qq, so it would be ignored.");
    EXPECT_EQ(php_line_hint(nullptr, "8.3", "qq", window::UiLanguage::english), "");
}

}  // namespace
}  // namespace zephrakon::window
