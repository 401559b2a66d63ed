// The web settings replies as the window reads them, their texts and the typed ports.
#include "window/firstrun/ports_settings.h"

#include <gtest/gtest.h>

#include "window/firstrun/port_pair.h"

namespace zephrakon::window {
namespace {

using nlohmann::json;

// Checks how the service's web settings reply becomes PortsSettings, which sentences are made from
// it, and how typed ports are read and sent back. Fields of a wrong type or range mostly fall back
// to a default instead of failing the whole reply, while a reply without a usable "ports" text is
// refused. The text functions then work on the settings alone, plus a flag for whether https is
// served. The last test covers the other direction, from text fields to the JSON request.
TEST(PortsSettingsTest, ReadsTheReply)
{
    EXPECT_FALSE(read_ports_settings(json{{"ports", json::object()}}));
    EXPECT_FALSE(read_ports_settings(json{{"ports", 8}}));
    EXPECT_FALSE(read_ports_settings(json::array()));
    std::optional<PortsSettings> read =
        read_ports_settings({{"ports", "AUTO"},
                             {"http_port", 8080.0},
                             {"https_port", 8443},
                             {"https", "no"},
                             {"in_use", {{"http", 8080}}},
                             {"taken",
                              {{{"port", 80}, {"pid", 0}},
                               {{"port", 443}, {"pid", -5}, {"program", "apache2"}},
                               {{"port", 8080}, {"pid", 4294967296LL}},
                               {{"pid", 12}},
                               {{"port", 8443}, {"pid", 77}}}},
                             {"ca", {{"der", "MIIB"}, {"common_name", "Zephrakon local CA"}, {"trusted", "no"}}}});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->mode, "auto");
    EXPECT_FALSE(read->http_port);
    EXPECT_EQ(read->https_port, 8443);
    EXPECT_TRUE(read->https);
    EXPECT_FALSE(read->shared_https);
    EXPECT_EQ(ports_in_use_text(*read, true, UiLanguage::english), "Nothing is served now, so no port is in use.");
    ASSERT_EQ(read->taken.size(), 4u);
    EXPECT_EQ(read->taken[0].pid, 0u);
    EXPECT_EQ(read->taken[1].pid, 0u);
    EXPECT_EQ(read->taken[2].pid, 0u);
    EXPECT_EQ(read->taken[3].pid, 77u);
    EXPECT_EQ(read->ca.state, CaStatus::State::not_trusted);
    EXPECT_EQ(port_conflict_lines(*read, UiLanguage::english),
              (std::vector<std::string>{"Port 80 is in use by another program.", "Port 443 is in use by apache2.",
                                        "Port 8080 is in use by another program.",
                                        "Port 8443 is in use by another program (process 77)."}));
    read->mode = "standard";
    EXPECT_EQ(port_conflict_lines(*read, UiLanguage::english).back(),
              "Zephrakon uses other ports until those are free, then moves to them by itself.");
}

// Each row goes through read_ports_settings first, so the texts are tested on what the window
// would really hold.
TEST(PortsSettingsTest, SaysWhatIsTrueOfThePorts)
{
    // Has both a pid and a program: the name wins and the process number isn't shown.
    const json held = {{"port", 80}, {"pid", 41}, {"program", "apache2"}};
    // The reason gets a sentence of its own. Alone it brings no promise to move back, since
    // waiting doesn't free such a port; next to a port that is held, the promise appears.
    const json privileged = {{"port", 443}, {"reason", "privileged"}};
    const json unknown = {{"port", 443}};
    const json serving = {{"http", 8080}, {"https", 8443}};
    const struct {
        const char* name;
        std::string mode;
        // The nullptr row becomes JSON null, which must read as nothing served even with
        // https_served true.
        json in_use;
        json taken;
        // When false, the https port is left out of the text although in_use still names it.
        bool https_served;
        std::string in_use_text;
        std::vector<std::string> lines;
    } rows[] = {
        {"serving both", "auto", serving, json::array(), true, "In use now: http 8080, https 8443.", {}},
        {"https kept but not listened on", "auto", serving, json::array(), false, "In use now: http 8080.", {}},
        {"nothing served", "auto", nullptr, json::array(), true, "Nothing is served now, so no port is in use.", {}},
        {"kept for privileged programs",
         "standard",
         serving,
         json::array({privileged}),
         false,
         "In use now: http 8080.",
         {"Port 443 is kept for programs with administrator rights, so Zephrakon uses other ports."}},
        {"held and kept",
         "standard",
         serving,
         json::array({held, privileged}),
         true,
         "In use now: http 8080, https 8443.",
         {"Port 80 is in use by apache2.",
          "Port 443 is kept for programs with administrator rights, so Zephrakon uses other ports.",
          "Zephrakon uses other ports until those are free, then moves to them by itself."}},
        {"held by someone unseen",
         "standard",
         serving,
         json::array({unknown}),
         true,
         "In use now: http 8080, https 8443.",
         {"Port 443 is in use by another program.",
          "Zephrakon uses other ports until those are free, then moves to them by itself."}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<PortsSettings> read =
            read_ports_settings({{"ports", row.mode}, {"in_use", row.in_use}, {"taken", row.taken}});
        ASSERT_TRUE(read);
        EXPECT_EQ(ports_in_use_text(*read, row.https_served, UiLanguage::english), row.in_use_text);
        EXPECT_EQ(port_conflict_lines(*read, UiLanguage::english), row.lines);
    }
}

TEST(PortsSettingsTest, CertificateAuthority)
{
    PortsSettings settings;
    // The path isn't part of the reply, so reading one must leave it alone, whether the reply is
    // taken or not.
    settings.ca.viewer = "/home/u/.local/share/zephrakon/ca.crt";
    // Without a "ca" entry the reply is refused.
    EXPECT_FALSE(read_ca_reply(settings, {{"ok", true}}));
    EXPECT_EQ(settings.ca.viewer, "/home/u/.local/share/zephrakon/ca.crt");
    EXPECT_TRUE(read_ca_reply(settings, {{"ca", {{"der", "MIIB"}, {"trusted", "yes"}}}}));
    EXPECT_EQ(settings.ca.state, CaStatus::State::trusted);
    EXPECT_EQ(settings.ca.viewer, "/home/u/.local/share/zephrakon/ca.crt");
    // The result is false although the state does change, so false doesn't mean that the settings
    // are as before. Even an empty "error" counts as an error.
    EXPECT_FALSE(read_ca_reply(settings, {{"ca", {{"error", ""}}}}));
    EXPECT_EQ(settings.ca.state, CaStatus::State::unreadable);
    EXPECT_EQ(ca_status_text(settings, UiLanguage::english), "It can't be read: ");
    // An error of the wrong type still keeps the certificate data from being taken.
    EXPECT_EQ(read_ca_status(json{{"error", 5}, {"der", "x"}}).der, "");
    EXPECT_EQ(read_ca_status(json("x")).state, CaStatus::State::none);
}

// Covers both the parsing of the two fields and the mapping between a mode's name and its index.
TEST(PortsSettingsTest, TypedPorts)
{
    struct Row {
        const char* name;
        const char* http;
        const char* https;
        bool valid;
        UiTextId reason;
    };
    const UiTextId range = UiTextId::type_port_numbers_1_to_65535;
    // Blanks around a number are dropped but a tab is not. The length counts as well as the value:
    // "080" passes, "000080" is refused though it also means 80. 65536 is one above the highest
    // port.
    const Row rows[] = {
        {"blanks around", " 8000 ", "8443", true, UiTextId::next},
        {"leading zero", "080", "443", true, UiTextId::next},
        {"empty", "", "443", false, range},
        {"blanks only", "  ", "443", false, range},
        {"zero", "0", "443", false, range},
        {"too big", "65536", "443", false, range},
        {"six digits", "000080", "443", false, range},
        {"letter", "80a", "443", false, range},
        {"tab", "\t80", "443", false, range},
        {"the same twice", "8443", "8443", false, UiTextId::http_port_https_port_must},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts as next, and the valid rows expect next back: success leaves the reason
        // untouched.
        UiTextId reason = UiTextId::next;
        PortPair pair = parse_port_pair(row.http, row.https, reason);
        EXPECT_EQ(pair.valid, row.valid);
        EXPECT_EQ(reason, row.reason);
    }
    // Index 1 is standard and 3 is custom; 7, beyond the known modes, falls back to custom. The
    // port numbers are sent only when a pair is given.
    EXPECT_EQ(ports_json(1, std::nullopt), (json{{"ports", "standard"}}));
    EXPECT_EQ(ports_json(7, std::nullopt), (json{{"ports", "custom"}}));
    EXPECT_EQ(ports_json(3, PortPair{8000, 8443, true}),
              (json{{"ports", "custom"}, {"http_port", 8000}, {"https_port", 8443}}));
    // The name is matched without regard to case.
    EXPECT_EQ(port_mode_index("AUTO"), 0);
    EXPECT_EQ(port_mode_index("alternate"), 2);
    EXPECT_EQ(address_style_text(2, UiLanguage::english),
              "Addresses with the port, such as https://shop.localhost:8443.");
}

}  // namespace
}  // namespace zephrakon::window
