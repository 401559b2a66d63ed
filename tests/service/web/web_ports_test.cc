// The web port pair: modes and the automatic fallback search, and the "web" object of config.json
// with its exact messages.
#include "service/web/web_ports.h"

#include <set>

#include <gtest/gtest.h>

#include "service/web/web_settings.h"

namespace zephrakon::service {
using namespace core;

namespace {

// Builds a port check that answers true for a free port, meaning any port outside the set. The
// lambda captures the set by copy, so the check stays usable after the argument is gone.
PortCheck taken(std::set<std::uint16_t> ports)
{
    return [ports](std::uint16_t port) { return ports.count(port) == 0; };
}

TEST(WebPortsTest, ChoosesTheAskedPairOrFallsBack)
{
    struct Row {
        const char* name;
        WebSettings settings;
        // The ports the fake check reports as held.
        std::set<std::uint16_t> taken;
        // The third field of WebPorts is part of the expectation: false for the pair that was
        // wanted first, true for a pair taken in its place. No value means no pair could be found.
        std::optional<WebPorts> expected;
        // Lists only explicitly asked ports that were held. Automatic mode asks for none by
        // number, so its rows expect an empty list even when 443 is held.
        std::vector<std::uint16_t> expected_taken;
    };
    WebSettings standard;
    standard.ports = PortsMode::standard;
    WebSettings alternate;
    alternate.ports = PortsMode::alternate;
    WebSettings custom;
    custom.ports = PortsMode::custom;
    custom.http_port = 8000;
    custom.https_port = 8001;
    std::set<std::uint16_t> everything;
    everything.insert({80, 443});
    // Holds 8080 to 8099 but leaves 8443 and up free, so these fallback pairs fail on their http
    // half alone. The row that uses this set expects no pair, so it also requires the search to
    // give up before 8100 and 8463.
    for (int i = 0; i < 20; ++i)
        everything.insert(static_cast<std::uint16_t>(8080 + i));
    // Both halves of a pair must be free, and a fallback moves both numbers together. With 80 and
    // 8443 held, 80/443 fails on its first half and 8080/8443 on its second, which leaves
    // 8081/8444. An asked pair that fails tries 80/443 before the higher pairs, as the alternate
    // and custom rows show.
    const Row rows[] = {
        {"auto with 80 and 443 free", WebSettings{}, {}, WebPorts{80, 443, false}, {}},
        {"auto with 443 taken", WebSettings{}, {443}, WebPorts{8080, 8443, true}, {}},
        {"auto skips a half-free pair", WebSettings{}, {80, 8443}, WebPorts{8081, 8444, true}, {}},
        {"auto with everything taken", WebSettings{}, everything, std::nullopt, {}},
        {"standard with 80 taken", standard, {80}, WebPorts{8080, 8443, true}, {80}},
        {"alternate with 8080 taken", alternate, {8080}, WebPorts{80, 443, true}, {8080}},
        {"custom pair free", custom, {}, WebPorts{8000, 8001, false}, {}},
        {"custom pair both taken", custom, {8000, 8001}, WebPorts{80, 443, true}, {8000, 8001}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const WebPortChoice choice = pick_web_ports(row.settings, taken(row.taken));
        EXPECT_EQ(choice.ports, row.expected);
        EXPECT_EQ(choice.taken, row.expected_taken);
    }
}

TEST(WebPortsTest, ServingPairStaysUntilTheSettingsAskForAnother)
{
    struct Row {
        const char* name;
        WebSettings settings;
        std::optional<WebPorts> forced;
        // The rows fill this in the order: pair being served, pair the settings asked for at that
        // time, asked ports found held then.
        PortMemory memory;
        std::set<std::uint16_t> taken;  // by other programs; nginx holds the serving pair
        std::optional<WebPorts> expected;
        std::vector<std::uint16_t> expected_taken;
        // Whether the decision replaces what nginx serves now. With nothing served yet it stays
        // false, as there is nothing to move from.
        bool moved;
    };
    WebSettings standard;
    standard.ports = PortsMode::standard;
    WebSettings alternate;
    alternate.ports = PortsMode::alternate;
    const WebPorts fallback{8080, 8443, true};
    const WebPorts asked{80, 443, false};
    // The remembered request decides whether a held pair is noted again. In the last row the port
    // numbers stay 80/443 and only the fallback flag turns from false to true, yet moved is
    // expected to be true.
    const Row rows[] = {
        {"nothing served yet: the automatic choice", WebSettings{}, std::nullopt, {}, {80}, fallback, {}, false},
        {"forced ports win",
         standard,
         WebPorts{9000, 9001, false},
         {fallback, asked, {80}},
         {},
         WebPorts{9000, 9001, false},
         {},
         true},
        {"unchanged settings keep the serving pair even with 80 free again",
         WebSettings{},
         std::nullopt,
         {fallback, std::nullopt, {}},
         {},
         fallback,
         {},
         false},
        {"the serving pair counts as free",
         alternate,
         std::nullopt,
         {WebPorts{8080, 8443, false}, std::nullopt, {}},
         {8080, 8443},
         WebPorts{8080, 8443, false},
         {},
         false},
        {"asked ports still taken: the pair stays, still noted",
         standard,
         std::nullopt,
         {fallback, asked, {80}},
         {80},
         fallback,
         {80},
         false},
        {"asked ports free now: nginx moves", standard, std::nullopt, {fallback, asked, {80}}, {}, asked, {}, true},
        {"a taken asked pair falls back to the serving ports",
         alternate,
         std::nullopt,
         {asked, asked, {}},
         {8080, 8081},
         WebPorts{80, 443, true},
         {8080},
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PortDecision decision = decide_web_ports(row.settings, row.forced, row.memory, taken(row.taken));
        EXPECT_EQ(decision.ports, row.expected);
        EXPECT_EQ(decision.taken, row.expected_taken);
        EXPECT_EQ(decision.moved, row.moved);
        // The request comes from the settings alone, so it must be reported even when forced ports
        // win or a fallback is served.
        EXPECT_EQ(decision.requested, requested_web_ports(row.settings));
    }
}

TEST(WebSettingsTest, ChangesAreCheckedWithExactMessages)
{
    struct Row {
        const char* name;
        const char* changes;
        const char* error;  // empty: accepted
    };
    // Where several things are wrong, one message is expected: the unknown key is named before the
    // bad mode. Whole numbers out of range are quoted in the message, while fractions and text are
    // not. Equal ports are refused only in custom mode, so the last row is accepted with 8000
    // twice.
    const Row rows[] = {
        {"empty", "{}", ""},
        {"not an object", "[]", "the changes must be an object"},
        {"unknown key first", R"({"colour": 1, "ports": "nope"})", "\"colour\" isn't a web setting"},
        {"bad mode", R"({"ports": "fast"})", "ports must be \"auto\", \"standard\", \"alternate\" or \"custom\""},
        {"port zero", R"({"http_port": 0})", "http_port must be a port number from 1 to 65535, not 0"},
        {"port too big", R"({"https_port": 65536})", "https_port must be a port number from 1 to 65535, not 65536"},
        {"negative port", R"({"http_port": -1})", "http_port must be a port number from 1 to 65535, not -1"},
        {"fractional port", R"({"http_port": 80.5})", "http_port must be a port number from 1 to 65535"},
        {"text port", R"({"http_port": "80"})", "http_port must be a port number from 1 to 65535"},
        {"https not bool", R"({"https": 1})", "https must be true or false"},
        {"shared https not bool", R"({"https": false, "shared_https": "no"})", "shared_https must be true or false"},
        {"custom without https port", R"({"ports": "custom", "http_port": 8000})",
         "custom ports need both an http port and an https port"},
        {"custom equal", R"({"ports": "custom", "http_port": 8000, "https_port": 8000})",
         "the http port and the https port must be different (both are 8000)"},
        {"auto keeps equal ports", R"({"http_port": 8000, "https_port": 8000})", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Fresh defaults for each row, so no row sees ports that an earlier one applied.
        WebSettings settings;
        const base::Result<WebSettingsChanges> changes = read_web_changes(nlohmann::json::parse(row.changes));
        // A change can be refused while it is read or while it is applied. Both outcomes end up in
        // one result, so the table needs no column for the step that refused.
        const base::Result<void> applied = changes ? apply_web_changes(settings, *changes) : changes.refusal();
        const bool accepted = applied.ok();
        EXPECT_EQ(accepted, std::string(row.error).empty());
        EXPECT_EQ(accepted ? std::string() : applied.error(), row.error);
        if (!accepted) {
            // A refusal must leave the settings untouched. The custom rows are the telling ones:
            // they carry a valid http_port of 8000, which would show up here if the change were
            // applied before the pair was checked.
            EXPECT_FALSE(settings.http_port.has_value());
        }
    }
}

TEST(WebSettingsTest, ConfigRoundTripKeepsOtherKeys)
{
    AppConfig config;
    // "colour" is no web setting and "php" lies outside the web object, so both must come through
    // the rewrite unchanged.
    config.other = nlohmann::json::parse(R"({"web": {"colour": "blue", "http_port": 1234, "ports": "custom",
                                             "https_port": 1235}, "php": {}})");
    base::Result<WebSettings> settings = web_settings_from_config(config);
    ASSERT_TRUE(settings) << settings.error();
    EXPECT_EQ(settings->ports, PortsMode::custom);
    // Clearing the optional port must remove its key from the JSON, not leave the old 1234 behind.
    settings->http_port.reset();
    settings->ports = PortsMode::automatic;
    write_web_settings(config, *settings);
    // https and shared_https weren't in the input: writing spells out their defaults, while the
    // cleared http_port is left out.
    EXPECT_EQ(config.other["web"], nlohmann::json::parse(R"({"colour": "blue", "ports": "auto", "https_port": 1235,
                                                             "https": true, "shared_https": false})"));
    EXPECT_TRUE(config.other.contains("php"));

    // Stored settings are checked on reading too. The message then names the key as web.ports,
    // while a refused change says just ports.
    config.other["web"]["ports"] = "fast";
    const base::Result<WebSettings> bad_ports = web_settings_from_config(config);
    ASSERT_FALSE(bad_ports);
    EXPECT_EQ(bad_ports.error(), "web.ports must be \"auto\", \"standard\", \"alternate\" or \"custom\"");
    config.other["web"] = 5;
    const base::Result<WebSettings> not_object = web_settings_from_config(config);
    ASSERT_FALSE(not_object);
    EXPECT_EQ(not_object.error(), "\"web\" must be an object");
}

}  // namespace
}  // namespace zephrakon::service
