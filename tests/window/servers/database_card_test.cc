/*
 * Checks the database card's logic on plain values, with no page or window. JSON replies are read
 * into a card or a server, edits are collected against that card, and the change request's
 * parameters are built from those edits. Status lines, notes and button flags are then derived
 * from the same card, edits and server. The English texts are compared whole, so a change of
 * wording fails here too. The tests share no state, just a builder for a valid card.
 */
#include "window/servers/database_card.h"

#include <gtest/gtest.h>

namespace zephrakon::window {
namespace {

using nlohmann::json;

// The sample card's port 3306 and max_connections "151" are the saved values that later edits are
// measured against. A key in extra replaces the sample's whole top-level value: passing "ini"
// would drop max_connections rather than add to it.
DatabaseCard card_with(json extra = json::object())
{
    json result = {{"series", "11.4"}, {"port", 3306}, {"ini", {{"max_connections", "151"}}}};
    result.update(extra);
    return client::read_mariadb_settings(result).value();
}

// A port is an integer of 1 to 65535; any other number or type reads as none.
TEST(DatabaseCard, PortsAndServersReadOnlyWhenWellFormed)
{
    struct Row {
        const char* name;
        json port;
        // 0 stands for no port.
        std::int32_t expected;
    };
    const Row rows[] = {
        {"plain", 3306, 3306},         {"floating point", 3306.0, 0}, {"zero", 0, 0},
        {"too large", 70000, 0},       {"text", "3306", 0},           {"negative", -5, 0},
        {"the largest", 65535, 65535},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A malformed port doesn't fail the read: the card still arrives, with port 0, and its
        // port text is then empty.
        auto card = client::read_mariadb_settings({{"series", "11.4"}, {"port", row.port}});
        ASSERT_TRUE(card);
        EXPECT_EQ(card->port, row.expected);
        EXPECT_EQ(port_text(*card, {}), row.expected == 0 ? "" : std::to_string(row.expected));
    }
    // The series is what a card can't do without: an empty one, a number such as 11.4 or a reply
    // that isn't an object gives no card at all.
    EXPECT_FALSE(client::read_mariadb_settings({{"series", ""}}));
    EXPECT_FALSE(client::read_mariadb_settings({{"series", 11.4}}));
    EXPECT_FALSE(client::read_mariadb_settings(json::array()));
    // A server that isn't an object counts as absent and leaves the rest of the card readable.
    for (const json& server : {json(nullptr), json("running")}) {
        auto card = client::read_mariadb_settings({{"series", "11.4"}, {"server", server}});
        EXPECT_FALSE(card->server.present);
        EXPECT_EQ(server_status_text(card->server, UiLanguage::english),
                  "Not ready yet: Zephrakon sets up its server a few seconds after it's installed.");
        EXPECT_EQ(mariadb_server_flags(card->server), ServerButtons{});
    }
    // The first entry's series is a number, so the search must pass over it and go on: "11.4" is
    // found in the third entry, with port 3307.
    json servers = {{"servers",
                     json::array({{{"series", 11.4}},
                                  {{"series", "10.11"}, {"state", "running"}},
                                  {{"series", "11.4"}, {"state", "stopping"}, {"port", 3307}}})}};
    EXPECT_EQ(client::find_mariadb_server(servers, "11.4").port, 3307);
    EXPECT_EQ(client::find_mariadb_server(servers, "10.11").state, "running");
    EXPECT_FALSE(client::find_mariadb_server(servers, "11.8").present);
    // The 7 is dropped because it isn't text, and the names come back sorted, not in the order of
    // the reply.
    auto sorted = client::read_mariadb_settings({{"series", "11.4"}, {"known_options", {"port", "bind_address", 7}}});
    EXPECT_EQ(sorted->known_options, (std::vector<std::string>{"bind_address", "port"}));
}

TEST(DatabaseCard, ServerLineAndButtonsFollowTheState)
{
    struct Row {
        const char* name;
        DatabaseServer server;
        const char* text;
        // Running sets the last two flags, sleeping and failed just the first, and the passing
        // states stopping and starting none.
        ServerButtons buttons;
    };
    // The server's fourth value is the port another program holds, or 0. With 3307 and 3306 the
    // line gains its second sentence. The last value is the error that the failed line quotes.
    const Row rows[] = {
        {"running elsewhere",
         {true, "running", 3307, 3306, 0, ""},
         "Running on port 3307 Port 3306 is in use by another program, so it's on port 3307 for now.",
         {false, true, true}},
        {"sleeping",
         {true, "sleeping", 3306, 0, 0, ""},
         "Sleeping on port 3306: it starts when a project connects.",
         {true, false, false}},
        {"stopping", {true, "stopping", 3306, 0, 0, ""}, "Stopping…", {false, false, false}},
        {"starting", {true, "starting", 3306, 0, 0, ""}, "Starting…", {false, false, false}},
        {"failed",
         {true, "failed", 3306, 0, 0, "no space left"},
         "Couldn't start: no space left",
         {true, false, false}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(server_status_text(row.server, UiLanguage::english), row.text);
        EXPECT_EQ(mariadb_server_flags(row.server), row.buttons);
    }
}

// The port line keeps a valid port, an empty one (no fixed port) or an invalid one that is never
// sent; the card's own port drops the edit.
TEST(DatabaseCard, PortEditsBecomeTheChangeParameters)
{
    struct Row {
        const char* name;
        const char* typed;
        bool edited;
        bool invalid;
        json port;  // null: sent as no fixed port; a discarded value: not sent
    };
    // Outer blanks are trimmed, but a blank inside makes the port invalid. "03306" is kept as an
    // edit although it is sent as 3306, while " 3306" matches the card's own text and is dropped.
    // Typed ports have a higher floor than ports read from a reply: 999 is refused here.
    const Row rows[] = {
        {"leading zero", "03306 ", true, false, 3306},
        {"too small", "999", true, true, json(json::value_t::discarded)},
        {"too large", "65536", true, true, json(json::value_t::discarded)},
        {"six digits", "123456", true, true, json(json::value_t::discarded)},
        {"a blank inside", "33 06", true, true, json(json::value_t::discarded)},
        {"emptied", "", true, false, nullptr},
        {"the card's own", " 3306", false, false, json(json::value_t::discarded)},
    };
    auto card = card_with();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // New edits for each row keep one row's port from reaching the next.
        DatabaseEdits edits;
        set_port_edit(card, edits, row.typed);
        EXPECT_EQ(edits.port.has_value(), row.edited);
        EXPECT_EQ(port_edit_invalid(edits), row.invalid);
        auto params = client::requests::mariadb_series_change("11.4", database_change(edits)).params;
        EXPECT_EQ(params["series"], "11.4");
        if (row.port.is_discarded())
            EXPECT_FALSE(params.contains("port"));
        else
            EXPECT_EQ(params["port"], row.port);
    }
}

TEST(DatabaseCard, SettingEditsResetsAndKeepRunning)
{
    // Listing max_connections under "changed" marks it as set by the user, which gives the emptied
    // line below something to reset.
    auto card = card_with({{"changed", {{"max_connections", "151"}}}, {"keep_running", false}});
    DatabaseEdits edits;
    // Trimmed, this equals the saved "151", so no edit is stored.
    set_my_ini_edit(card, edits, "max_connections", " 151\t");
    EXPECT_TRUE(edits.empty());
    // Emptying a changed setting is an edit of its own: it clears the flag at once and is sent as
    // null.
    set_my_ini_edit(card, edits, "max_connections", "");
    EXPECT_FALSE(edited_db_flag(card, edits, "max_connections"));
    EXPECT_EQ(edited_my_ini_value(card, edits, "max_connections"), "");
    set_my_ini_edit(card, edits, "wait_timeout", "60");
    // The card has no sql_mode value, so emptying it leaves nothing to reset and no edit.
    set_my_ini_edit(card, edits, "sql_mode", "");
    EXPECT_TRUE(edited_db_flag(card, edits, "wait_timeout"));
    EXPECT_FALSE(edits.ini.contains("sql_mode"));
    // Toggling starts from the card's false: two toggles come back to it, and a third gives the
    // true that is sent.
    toggle_db_keep_running(card, edits);
    toggle_db_keep_running(card, edits);
    EXPECT_FALSE(edits.keep_running);
    toggle_db_keep_running(card, edits);
    // Comparing the whole object also proves that untouched parts, such as the port, are left out.
    EXPECT_EQ(client::requests::mariadb_series_change("11.4", database_change(edits)).params,
              json({{"series", "11.4"},
                    {"ini", {{"max_connections", nullptr}, {"wait_timeout", "60"}}},
                    {"keep_running", true}}));
    // The card has no changed value for wait_timeout, so a reset just forgets the typed 60 instead
    // of storing a null.
    reset_my_ini_edit(card, edits, "wait_timeout");
    EXPECT_FALSE(edits.ini.contains("wait_timeout"));
    EXPECT_EQ(mariadb_setting_list().size(), 8u);
    EXPECT_EQ(mariadb_setting_list()[4].label, "character-set-server");
}

TEST(DatabaseCard, UsersAndTheApplyNote)
{
    EXPECT_EQ(used_by_text({"a", "b", "_shared"}, UiLanguage::english), "a, b and shared sites");
    EXPECT_EQ(used_by_text({"_shared"}, UiLanguage::english), "shared sites");
    EXPECT_EQ(used_by_text({}, UiLanguage::english), "");
    // "_shared" is named apart and not counted as a project, so three users read as 2 projects and
    // shared sites.
    auto card = card_with({{"used_by", {"a", "b", "_shared"}}});
    DatabaseServer running{true, "running", 3306, 0, 0, ""};
    EXPECT_EQ(mariadb_apply_note(card, running, UiLanguage::english),
              "Applies when saved: MariaDB 11.4 restarts (a few seconds) for 2 projects and shared sites.");
    EXPECT_EQ(mariadb_apply_note(card, {true, "sleeping", 3306, 0, 0, ""}, UiLanguage::english),
              "Applies when saved. MariaDB 11.4 isn't running now: it uses them the next time it starts.");
    // Without users the note is the same for an absent server as for a running one, since no
    // project would notice a restart.
    EXPECT_EQ(mariadb_apply_note(card_with(), {}, UiLanguage::english),
              "Applies when saved. Nothing uses MariaDB 11.4 right now.");
    EXPECT_EQ(mariadb_apply_note(card_with(), running, UiLanguage::english),
              "Applies when saved. Nothing uses MariaDB 11.4 right now.");
}

TEST(DatabaseCard, CustomIniOptionsTheServerDoesntKnow)
{
    auto card = card_with({{"known_options", {"innodb_buffer_pool_size", "max_connections", "log_bin"}}});
    struct Row {
        const char* name;
        const char* key;
        std::optional<std::string> note;
    };
    // Names are compared with hyphens read as underscores and a loose or skip prefix taken off:
    // skip-log-bin is looked up as log_bin. max_conections is one letter short of a known name and
    // gets a suggestion; colour resembles none, so its note warns about the start instead.
    const Row rows[] = {
        {"known in my.ini spelling", "max-connections", std::nullopt},
        {"loose prefix", "loose_max_connections", std::nullopt},
        {"skip prefix", "skip-log-bin", std::nullopt},
        {"misspelt", "max_conections",
         "custom.ini: MariaDB 11.4 has no option named max_conections. Did you mean max_connections?"},
        {"far off", "colour", "custom.ini: MariaDB 11.4 has no option named colour, so it won't start with it."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(unknown_option_note(card, row.key, UiLanguage::english), row.note);
    }
}

TEST(DatabaseCard, RootPasswordsAreEightToAHundredPrintableBytes)
{
    struct Row {
        const char* name;
        std::string password;
        std::optional<UiTextId> problem;
    };
    // The length rows sit on both sides of each limit: 7 and 8, 100 and 101. The last two rows are
    // long enough, so it is their characters alone that are refused.
    const Row rows[] = {
        {"eight", "Abc12345", std::nullopt},
        {"a hundred", std::string(100, 'x'), std::nullopt},
        {"seven", "Abc1234", UiTextId::password_needs_at_least_8},
        {"a hundred and one", std::string(101, 'x'), UiTextId::password_can_have_at_most},
        {"a blank", "Abc 12345", UiTextId::use_english_letters_digits_symbols},
        {"an accented letter", "Abcé12345", UiTextId::use_english_letters_digits_symbols},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(root_password_problem(row.password), row.problem);
    }
}

}  // namespace
}  // namespace zephrakon::window
