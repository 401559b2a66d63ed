// The readers of the replies the window paints from: a reply whole, with members missing and with
// members of the wrong type. Replies come from the service, so nothing may throw.
#include <gtest/gtest.h>

#include "client/web_front_status.h"
#include "client/web_settings_reply.h"

namespace zephrakon::client {
namespace {

using nlohmann::json;

// Only the mode decides whether a reply is read: without a text under ports the reader returns
// nothing, while the other members fall back one by one when missing or mistyped. The fallbacks
// are https true, shared_https false, no port, no taken entries and the CA state none. An unknown
// mode such as fast isn't refused but becomes auto.
TEST(WindowReplyReaders, WebSettings)
{
    // The https and shared_https values here are the opposite of the fallbacks, so a reader that
    // skipped either member would fail this row.
    const char* whole = R"({"ports": "custom", "http_port": 8081, "https_port": 8444, "https": false,
        "shared_https": true, "in_use": {"http": 8081, "https": 8444},
        "taken": [{"port": 80, "pid": 41, "program": "apache2"}, {"port": 443, "reason": "privileged"}],
        "ca": {"der": "MIIB", "common_name": "Local CA", "viewer": "/tmp/ca.crt", "trusted": "yes"}})";
    const struct {
        const char* name;
        const char* reply;
        // False means the reader returns nothing; the columns after it are then fillers that
        // aren't compared.
        bool read;
        std::string mode;
        std::optional<std::int32_t> http_port;
        bool https;
        bool shared_https;
        std::optional<std::int32_t> in_use_https;
        std::size_t taken;
        CaStatus::State ca;
    } rows[] = {
        {"whole", whole, true, "custom", 8081, false, true, 8444, 2, CaStatus::State::trusted},
        {"only the mode", R"({"ports": "standard"})", true, "standard", {}, true, false, {}, 0, CaStatus::State::none},
        {"an unknown mode", R"({"ports": "fast"})", true, "auto", {}, true, false, {}, 0, CaStatus::State::none},
        {"wrong types",
         R"({"ports": "alternate", "http_port": "80", "https": 1, "shared_https": "yes",
            "in_use": [8080], "taken": {"port": 80}, "ca": "yes"})",
         true,
         "alternate",
         {},
         true,
         false,
         {},
         0,
         CaStatus::State::none},
        {"no mode", R"({"http_port": 80})", false, "", {}, true, false, {}, 0, CaStatus::State::none},
        {"a mode of another type", R"({"ports": 2})", false, "", {}, true, false, {}, 0, CaStatus::State::none},
        {"no object", R"([1, 2])", false, "", {}, true, false, {}, 0, CaStatus::State::none},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // parse throws on malformed text, so the rows must be valid JSON; what varies is the
        // shape, not the syntax.
        const std::optional<WebSettingsReply> read = read_web_settings_reply(json::parse(row.reply));
        // A fatal check, because the members are read through the optional below. It ends the
        // whole test, so rows after a failing one don't run.
        ASSERT_EQ(read.has_value(), row.read);
        if (!read)
            continue;
        EXPECT_EQ(read->mode, row.mode);
        EXPECT_EQ(read->http_port, row.http_port);
        EXPECT_EQ(read->https, row.https);
        EXPECT_EQ(read->shared_https, row.shared_https);
        EXPECT_EQ(read->in_use_https, row.in_use_https);
        EXPECT_EQ(read->taken.size(), row.taken);
        EXPECT_EQ(read->ca.state, row.ca);
    }
}

// Each row is the single entry of a taken list. An entry whose port is missing or isn't a number
// is dropped, but a bad pid, program or reason leaves it in, with 0, empty text or false in that
// place.
TEST(WindowReplyReaders, TakenPortsSayWhoHoldsThemOrWhyTheyCantBeBound)
{
    const struct {
        const char* name;
        const char* entry;
        bool kept;  // the entry is read at all
        std::int32_t port;
        // 0 stands for no usable pid. 4294967296 is one above the largest 32-bit value and -3
        // would become 4294967293 if it were cast, so both have to read as 0.
        std::uint32_t pid;
        std::string program;
        // Set by the exact text privileged; the text busy and the boolean true both leave it
        // false.
        bool privileged;
    } rows[] = {
        {"an owner", R"({"port": 80, "pid": 41, "program": "apache2"})", true, 80, 41, "apache2", false},
        {"privileged", R"({"port": 443, "reason": "privileged"})", true, 443, 0, "", true},
        {"another reason", R"({"port": 443, "reason": "busy"})", true, 443, 0, "", false},
        {"a reason of another type", R"({"port": 443, "reason": true})", true, 443, 0, "", false},
        {"a pid out of range", R"({"port": 8080, "pid": 4294967296})", true, 8080, 0, "", false},
        {"a negative pid", R"({"port": 8080, "pid": -3, "program": 7})", true, 8080, 0, "", false},
        {"no port", R"({"pid": 12})", false, 0, 0, "", false},
        {"a port as text", R"({"port": "80"})", false, 0, 0, "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The mode is there because a reply without one isn't read at all. json::array makes the
        // list explicit, since a lone value in braces may be taken as the value itself and not as
        // a list of one.
        const json reply = {{"ports", "standard"}, {"taken", json::array({json::parse(row.entry)})}};
        const std::optional<WebSettingsReply> read = read_web_settings_reply(reply);
        ASSERT_TRUE(read);
        ASSERT_EQ(read->taken.size(), row.kept ? 1U : 0U);
        if (!row.kept)
            continue;
        EXPECT_EQ(read->taken[0].port, row.port);
        EXPECT_EQ(read->taken[0].pid, row.pid);
        EXPECT_EQ(read->taken[0].program, row.program);
        EXPECT_EQ(read->taken[0].privileged, row.privileged);
    }
}

// An error member outranks the rest: the unreadable row also carries a der, which must come back
// empty. Even an error that isn't text makes the state unreadable, only without a message. Trust
// needs the text yes, so the boolean true reads as not trusted.
TEST(WindowReplyReaders, CertificateAuthority)
{
    const struct {
        const char* name;
        const char* result;
        bool has_ca;
        CaStatus::State state;
        std::string der;
        std::string error;
    } rows[] = {
        {"trusted", R"({"ca": {"der": "MIIB", "trusted": "yes"}})", true, CaStatus::State::trusted, "MIIB", ""},
        {"not trusted", R"({"ca": {"der": "MIIB", "trusted": "no"}})", true, CaStatus::State::not_trusted, "MIIB", ""},
        {"trust of another type", R"({"ca": {"der": 5, "trusted": true}})", true, CaStatus::State::not_trusted, "", ""},
        {"unreadable", R"({"ca": {"error": "bad file", "der": "MIIB"}})", true, CaStatus::State::unreadable, "",
         "bad file"},
        {"an error of another type", R"({"ca": {"error": 3}})", true, CaStatus::State::unreadable, "", ""},
        {"null", R"({"ca": null})", false, CaStatus::State::none, "", ""},
        {"missing", R"({})", false, CaStatus::State::none, "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<CaStatus> read = read_ca_member(json::parse(row.result));
        ASSERT_EQ(read.has_value(), row.has_ca);
        // A null or missing ca gives no status, and the default one stands in so that the same
        // three checks serve every row. They therefore also hold CaStatus to starting as none with
        // empty texts.
        const CaStatus status = read.value_or(CaStatus{});
        EXPECT_EQ(status.state, row.state);
        EXPECT_EQ(status.der, row.der);
        EXPECT_EQ(status.error, row.error);
    }
}

// The first argument is a position in the list of modes: 1 is standard and 3 is custom. Without a
// port pair the port members are left out, not sent as null.
TEST(WindowReplyReaders, APortChangeNamesItsMode)
{
    EXPECT_EQ(web_ports_change(1, std::nullopt), json::parse(R"({"ports": "standard"})"));
    EXPECT_EQ(web_ports_change(3, PortPairChange{81, 444}),
              json::parse(R"({"ports": "custom", "http_port": 81, "https_port": 444})"));
    // Positions past either end of the list, 9 and -1, fall back to custom.
    EXPECT_EQ(web_ports_change(9, std::nullopt), json::parse(R"({"ports": "custom"})"));
    EXPECT_EQ(web_ports_change(-1, std::nullopt), json::parse(R"({"ports": "custom"})"));
}

// This reader returns a plain struct, so a useless reply reads as one with nothing set. The nginx
// part and the idle time are read apart: when nginx is true instead of an object, the 60 seconds
// are still kept.
TEST(WindowReplyReaders, WebFrontStatus)
{
    const struct {
        const char* name;
        const char* result;
        // Tells that nginx was an object, even when no member inside it could be used, as in the
        // wrong types row.
        bool has_nginx;
        bool running;
        bool tls;
        // These are unsigned, so -1 and -5 must read as empty; a cast would turn them into huge
        // numbers.
        std::optional<std::uint64_t> http_port;
        std::optional<std::uint64_t> https_port;
        std::optional<std::uint64_t> idle_after_s;
    } rows[] = {
        {"whole", R"({"nginx": {"running": true, "tls": true, "http_port": 80, "https_port": 443},
            "idle_after_s": 600})",
         true, true, true, 80, 443, 600},
        {"no tls member",
         R"({"nginx": {"running": true, "http_port": 8080, "https_port": 8443}})",
         true,
         true,
         false,
         8080,
         8443,
         {}},
        {"wrong types",
         R"({"nginx": {"running": "yes", "tls": 1, "http_port": "80", "https_port": -1},
            "idle_after_s": -5})",
         true,
         false,
         false,
         {},
         {},
         {}},
        {"nginx of another type", R"({"nginx": true, "idle_after_s": 60})", false, false, false, {}, {}, 60},
        {"empty", R"({})", false, false, false, {}, {}, {}},
        {"no object", R"("up")", false, false, false, {}, {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const WebFrontStatus read = read_web_front_status(json::parse(row.result));
        EXPECT_EQ(read.has_nginx, row.has_nginx);
        EXPECT_EQ(read.running, row.running);
        EXPECT_EQ(read.tls, row.tls);
        EXPECT_EQ(read.http_port, row.http_port);
        EXPECT_EQ(read.https_port, row.https_port);
        EXPECT_EQ(read.idle_after_s, row.idle_after_s);
    }
    EXPECT_EQ(read_memory_bytes(json::parse(R"({"memory_bytes": 2048})")), 2048U);
    // A number written as text isn't converted.
    EXPECT_EQ(read_memory_bytes(json::parse(R"({"memory_bytes": "2048"})")), std::nullopt);
    EXPECT_EQ(read_projects_dir(json::parse(R"({"projects_dir": "/home/a/Sites"})")), "/home/a/Sites");
    EXPECT_EQ(read_projects_dir(json::parse(R"({"projects_dir": 4})")), "");
    EXPECT_EQ(read_projects_dir(json::parse(R"([])")), "");
}

}  // namespace
}  // namespace zephrakon::client
