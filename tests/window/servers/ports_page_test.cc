#include "window/servers/ports_page.h"

#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"
#include "tests/window/servers/fake_edit_line.h"
#include "tests/window/servers/stray_request.h"
#include "tests/window/settings/fake_settings_host.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {
namespace {

namespace fs = std::filesystem;

struct Sent {
    std::string label;
    nlohmann::json params;
    RequestId id = 0;
};

// The page over a fake frame; records the requests, the trust calls and the files opened.
struct Fixture {
    test::FakeSettingsHost host;
    std::vector<Sent> sent;
    RequestId last_id = 0;
    std::map<std::string, RequestId> last_of;  // by exchange: the id of the last one sent
    std::vector<std::string> opened;
    int trusts = 0;
    int untrusts = 0;
    bool trust_said_no = false;
    std::string trust_failure;  // when set, the trust and the removal fail with it
    std::array<test::FakeEditLine*, 2> lines{};
    std::unique_ptr<PortsPage> page;

    Fixture()
    {
        host.page = 3;
        PortsSystem system;
        system.send = [this](std::string_view label, nlohmann::json params) {
            sent.push_back({std::string(label), std::move(params), ++last_id});
            last_of[std::string(label)] = last_id;
            return last_id;
        };
        system.trust = [this](const std::vector<std::uint8_t>&) -> base::Result<void> {
            ++trusts;
            if (trust_said_no)
                return base::Refusal{{}, "declined", std::make_error_code(std::errc::operation_canceled)};
            if (!trust_failure.empty())
                return base::failed(trust_failure);
            return base::succeeded();
        };
        system.untrust = [this](const std::vector<std::uint8_t>&) -> base::Result<void> {
            ++untrusts;
            if (!trust_failure.empty())
                return base::failed(trust_failure);
            return base::succeeded();
        };
        system.open_file = [this](const std::string& path) {
            opened.push_back(path);
            return base::succeeded();
        };
        system.make_box = [this](EditBox& box, std::int32_t id, KeyCallback key) {
            auto line = std::make_unique<test::FakeEditLine>();
            lines[static_cast<std::size_t>(id - PortFieldIds)] = line.get();
            box.attach(std::move(line), id, {}, false, std::move(key));
        };
        page = std::make_unique<PortsPage>(host, std::move(system));
    }

    // Answers request `id`; 0 answers the last one of the exchange sent.
    void reply(std::string label, nlohmann::json result, std::string error = {}, RequestId id = 0)
    {
        if (id == 0)
            id = last_of[label];
        host.snapshot_value.web_results = {{std::move(label), std::move(result), std::move(error), id}};
        page->on_snapshot(host.snapshot_value, false);
        (void)page->layout({0, 600, 0});
    }

    // Opens the page and answers its first read.
    void open(nlohmann::json result)
    {
        page->on_entry();
        reply("get", std::move(result));
        sent.clear();
    }

    [[nodiscard]] std::vector<SettingsItem> items() const
    {
        std::vector<SettingsItem> out;
        page->items(out);
        return out;
    }
};

nlohmann::json auto_settings()
{
    return {{"ports", "auto"}, {"https", true}, {"shared_https", false}};
}

// A port pair applies only as two different numbers of 1 to 65535, blanks around them allowed;
// nothing is sent otherwise and the reason shows under the fields.
TEST(PortsPage, TypedPortsApplyOnlyAsTwoDifferentValidNumbers)
{
    struct Row {
        const char* name;
        const char* http;
        const char* https;
        std::optional<UiTextId> error;
    };
    const Row rows[] = {
        {"blank in front", " 8080", "8443", std::nullopt},
        {"zero", "0", "8443", UiTextId::type_port_numbers_1_to_65535},
        {"too big", "65536", "8443", UiTextId::type_port_numbers_1_to_65535},
        {"letter among digits", "80a0", "8443", UiTextId::type_port_numbers_1_to_65535},
        {"empty", "", "8443", UiTextId::type_port_numbers_1_to_65535},
        {"same twice", "8443", "8443", UiTextId::http_port_https_port_must},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture fixture;
        fixture.open(auto_settings());
        fixture.page->command({item_kind::ports_choice, -1, 3});
        EXPECT_TRUE(fixture.sent.empty());
        EXPECT_EQ(fixture.page->port_choice(), 3);
        fixture.lines[0]->value = row.http;
        fixture.lines[1]->value = row.https;
        // Enter in a field applies, as the Use button does.
        ASSERT_TRUE(fixture.lines[1]->filter);
        EXPECT_TRUE(fixture.lines[1]->filter(0x0D));
        EXPECT_EQ(fixture.page->port_error(), row.error);
        if (row.error) {
            EXPECT_TRUE(fixture.sent.empty());
            continue;
        }
        ASSERT_EQ(fixture.sent.size(), 1u);
        EXPECT_EQ(fixture.sent[0].label, "set");
        EXPECT_EQ(fixture.sent[0].params,
                  nlohmann::json({{"ports", "custom"}, {"http_port", 8080}, {"https_port", 8443}}));
    }
}

// Typing in either field takes the complaint about the ports away; another line's change doesn't.
TEST(PortsPage, TypingAgainClearsThePortError)
{
    Fixture fixture;
    fixture.open(auto_settings());
    fixture.page->command({item_kind::ports_choice, -1, 3});
    fixture.lines[0]->value = "0";
    fixture.lines[1]->value = "8443";
    fixture.page->apply_ports();
    ASSERT_EQ(fixture.page->port_error(), UiTextId::type_port_numbers_1_to_65535);
    fixture.page->on_edit_change(PortFieldIds + 2);
    EXPECT_TRUE(fixture.page->port_error().has_value());
    fixture.page->on_edit_change(PortFieldIds + 1);
    EXPECT_FALSE(fixture.page->port_error().has_value());
}

// The fields take five characters, read left to right in Arabic and are named for screen readers
// by the texts painted beside them.
TEST(PortsPage, PortFieldsAreShortLeftToRightAndNamed)
{
    Fixture fixture;
    fixture.host.language_value = UiLanguage::arabic;
    fixture.open({{"ports", "custom"}, {"http_port", 8081}, {"https_port", 8444}});
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which);
        auto* line = fixture.lines[static_cast<std::size_t>(which)];
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->max_length, 5);
        EXPECT_FALSE(line->right_to_left);
        auto name = ui_text(UiLanguage::arabic, which == 0 ? UiTextId::http_port : UiTextId::https_port);
        EXPECT_EQ(line->accessible, name);
        EXPECT_EQ(line->placeholder, name);
    }
    EXPECT_EQ(fixture.lines[0]->value, "8081");
    EXPECT_EQ(fixture.lines[1]->value, "8444");
}

// A choice already in force sends nothing, but "custom" in force lets a choice go twice; an
// unknown word shows Automatic.
TEST(PortsPage, ChoicesSendOnlyWhatChanges)
{
    Fixture fixture;
    fixture.open(auto_settings());
    fixture.page->command({item_kind::ports_choice, -1, 0});
    EXPECT_TRUE(fixture.sent.empty());
    fixture.page->command({item_kind::ports_choice, -1, 2});
    ASSERT_EQ(fixture.sent.size(), 1u);
    EXPECT_EQ(fixture.sent[0].params, nlohmann::json({{"ports", "alternate"}}));
    EXPECT_EQ(fixture.page->port_choice(), 2);

    Fixture custom;
    custom.open({{"ports", "custom"}, {"http_port", 8081}, {"https_port", 8444}});
    custom.page->command({item_kind::ports_choice, -1, 0});
    custom.page->command({item_kind::ports_choice, -1, 0});
    EXPECT_EQ(custom.sent.size(), 2u);

    Fixture odd;
    odd.open({{"ports", "sideways"}});
    EXPECT_EQ(odd.page->port_choice(), 0);
}

// A switch flips at once; refused, the notice says why and the switch goes back once nothing is
// outstanding.
TEST(PortsPage, RefusedSwitchReturnsToTheServicesValue)
{
    Fixture fixture;
    fixture.open(auto_settings());
    fixture.page->command({item_kind::ports_switch, -1, 0});
    EXPECT_FALSE(fixture.page->https_switch(0));
    ASSERT_EQ(fixture.sent.size(), 1u);
    EXPECT_EQ(fixture.sent[0].params, nlohmann::json({{"https", false}}));
    fixture.reply("set", nullptr, "no way");
    EXPECT_TRUE(fixture.page->https_switch(0));
    ASSERT_FALSE(fixture.host.notices.empty());
    EXPECT_EQ(fixture.host.notices.back(), std::make_pair(std::string("Couldn't change it: no way"), true));
}

// Without an authority, Trust has the service make it first and trusts it when it comes, unless
// the page was left meanwhile; added, the web front reloads.
TEST(PortsPage, TrustMakesTheAuthorityFirst)
{
    nlohmann::json made = {{"ca", {{"der", "AAEC"}, {"common_name", "Zephrakon"}, {"trusted", "no"}}}};
    for (bool left : {false, true}) {
        SCOPED_TRACE(left ? "page left" : "page shown");
        Fixture fixture;
        fixture.open(auto_settings());
        auto items = fixture.items();
        ASSERT_NE(std::find(items.begin(), items.end(), SettingsItem{item_kind::ports_trust, -1, -1}), items.end());
        fixture.page->command({item_kind::ports_trust, -1, -1});
        ASSERT_EQ(fixture.sent.size(), 1u);
        EXPECT_EQ(fixture.sent[0].label, "ca");
        if (left)
            fixture.host.page = 0;
        fixture.reply("ca", made);
        EXPECT_EQ(fixture.trusts, left ? 0 : 1);
        EXPECT_EQ(fixture.sent.size(), left ? 1u : 2u);
        if (!left) {
            EXPECT_EQ(fixture.sent[1].label, "reload");
            EXPECT_EQ(fixture.host.notices.back().first, "Added. Restart a browser that was open.");
        }
    }
}

// Trust given or taken outside the page (zeph trust) turns the web front's TLS on or off: the page
// reads the authority again then, instead of keeping its first answer until it is opened again.
TEST(PortsPage, TrustChangedElsewhereIsReadAgain)
{
    Fixture fixture;
    nlohmann::json untrusted = auto_settings();
    untrusted["ca"] = {{"der", "AAEC"}, {"trusted", "no"}};
    fixture.open(untrusted);
    const auto status = [&] { return ca_status_text(*fixture.page->settings(), UiLanguage::english); };
    EXPECT_EQ(status(), "Your browsers don't trust it yet, so projects open on http.");
    const auto snapshot = [&](bool tls) {
        fixture.host.snapshot_value.web_results.clear();
        fixture.host.snapshot_value.servers.tls = tls;
        fixture.page->on_snapshot(fixture.host.snapshot_value, false);
    };
    const struct {
        const char* name;
        bool tls;
        std::size_t sent;
    } steps[] = {
        {"TLS stays off", false, 0},
        {"TLS comes on", true, 1},
        {"TLS stays on", true, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        snapshot(step.tls);
        ASSERT_EQ(fixture.sent.size(), step.sent);
    }
    EXPECT_EQ(fixture.sent[0].label, "get");
    nlohmann::json trusted = auto_settings();
    trusted["ca"] = {{"der", "AAEC"}, {"trusted", "yes"}};
    fixture.reply("get", trusted);
    EXPECT_NE(status(), "Your browsers don't trust it yet, so projects open on http.");
    EXPECT_EQ(status(), ui_text(UiLanguage::english, UiTextId::browsers_trust_it));
}

// An unreadable authority offers neither Trust nor Remove; declining the trust is a plain notice.
TEST(PortsPage, UnreadableAuthorityOffersNoTrust)
{
    Fixture fixture;
    fixture.open({{"ports", "auto"}, {"ca", {{"error", "bad file"}}}});
    for (const auto& item : fixture.items()) {
        EXPECT_NE(item.kind, item_kind::ports_trust);
        EXPECT_NE(item.kind, item_kind::ports_remove);
    }

    Fixture declined;
    declined.trust_said_no = true;
    declined.open({{"ports", "auto"}, {"ca", {{"der", "AAEC"}, {"trusted", "no"}}}});
    declined.page->command({item_kind::ports_trust, -1, -1});
    EXPECT_EQ(declined.trusts, 1);
    EXPECT_TRUE(declined.sent.empty());
    EXPECT_EQ(declined.host.notices.back(), std::make_pair(std::string("Not added: the trust was declined."), false));
}

// A trusted authority offers Remove, which takes it out of the browsers' databases and reloads.
TEST(PortsPage, RemoveTakesTheAuthorityOutOfTheBrowsers)
{
    Fixture fixture;
    fixture.open({{"ports", "auto"}, {"ca", {{"der", "AAEC"}, {"trusted", "yes"}}}});
    auto items = fixture.items();
    EXPECT_EQ(std::find(items.begin(), items.end(), SettingsItem{item_kind::ports_trust, -1, -1}), items.end());
    fixture.page->command({item_kind::ports_remove, -1, -1});
    EXPECT_EQ(fixture.untrusts, 1);
    ASSERT_EQ(fixture.sent.size(), 1u);
    EXPECT_EQ(fixture.sent[0].label, "reload");
    EXPECT_EQ(fixture.host.notices.back(),
              std::make_pair(std::string("Removed from your browsers. Projects open on http now."), false));
    // Nothing more goes while the reload is out.
    fixture.page->command({item_kind::ports_remove, -1, -1});
    EXPECT_EQ(fixture.untrusts, 1);
}

// A trust or removal that fails says why, as an error notice, and reloads nothing.
TEST(PortsPage, AFailedTrustChangeSaysWhy)
{
    struct Row {
        const char* name;
        const char* trusted;
        std::uint8_t command;
        const char* notice;
    };
    const Row rows[] = {
        {"trust", "no", item_kind::ports_trust, "Not added: adding the certificate failed (read-only)"},
        {"remove", "yes", item_kind::ports_remove, "Not removed: adding the certificate failed (read-only)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture fixture;
        fixture.trust_failure = "adding the certificate failed (read-only)";
        fixture.open({{"ports", "auto"}, {"ca", {{"der", "AAEC"}, {"trusted", row.trusted}}}});
        fixture.page->command({row.command, -1, -1});
        EXPECT_EQ(fixture.trusts + fixture.untrusts, 1);
        EXPECT_TRUE(fixture.sent.empty());
        ASSERT_FALSE(fixture.host.notices.empty());
        EXPECT_EQ(fixture.host.notices.back(), std::make_pair(std::string(row.notice), true));
    }
}

// Only an existing .crt file is handed to the desktop; a folder or another file gives the notice.
TEST(PortsPage, OnlyACertificateFileOpens)
{
    test::TempFolder temp;
    fs::create_directories(temp.path() / "folder.crt");
    std::ofstream(temp.path() / "ca.pem") << "x";
    std::ofstream(temp.path() / "ca.crt") << "x";
    struct Row {
        const char* name;
        std::string path;
        bool opens;
    };
    const Row rows[] = {
        {"certificate", (temp.path() / "ca.crt").string(), true},
        {"folder", (temp.path() / "folder.crt").string(), false},
        {"other file", (temp.path() / "ca.pem").string(), false},
        {"missing", (temp.path() / "gone.crt").string(), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture fixture;
        fixture.open({{"ports", "auto"}, {"ca", {{"der", "AAEC"}, {"trusted", "yes"}, {"viewer", row.path}}}});
        fixture.page->command({item_kind::ports_open_cert, -1, -1});
        EXPECT_EQ(fixture.opened.size(), row.opens ? 1u : 0u);
        if (!row.opens) {
            EXPECT_EQ(fixture.host.notices.back(), std::make_pair("Couldn't open the certificate: " + row.path, true));
        }
    }
}

// Too narrow for the Use button beside the https field, it goes below the fields.
TEST(PortsPage, UseButtonWrapsBelowTheFieldsWhenNarrow)
{
    Fixture fixture;
    fixture.open(auto_settings());
    fixture.page->command({item_kind::ports_choice, -1, 3});
    for (std::int32_t width : {900, 320}) {
        SCOPED_TRACE(width);
        (void)fixture.page->layout({0, width, 0});
        auto field = fixture.page->item_rect({item_kind::ports_https, -1, -1});
        auto use = fixture.page->item_rect({item_kind::ports_use, -1, -1});
        ASSERT_FALSE(use.empty());
        if (width == 900)
            EXPECT_EQ(use.top, field.top);
        else
            EXPECT_GT(use.top, field.bottom);
    }
}

// The desktop's opener gets the path as its one argument: blanks and shell words in it stay
// inside it and run nothing.
TEST(PortsPage, TheCertificateOpensWithThePathAsOneArgument)
{
    test::TempFolder temp;
    auto bin = temp.path() / "bin";
    fs::create_directories(bin);
    auto record = temp.path() / "arguments";
    {
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record.string() << ".part'\nmv '" << record.string()
               << ".part' '" << record.string() << "'\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    test::EnvironmentGuard environment;
    environment.set("PATH", bin.string() + ":/usr/bin:/bin");
    auto path = (temp.path() / "my ca; $(touch ran).crt").string();
    std::ofstream(path) << "x";

    test::FakeSettingsHost host;
    auto system = real_ports_system(host);
    auto opened = system.open_file(path);
    ASSERT_TRUE(opened.ok()) << opened.error();
    ASSERT_TRUE(test::wait_until([&] { return fs::exists(record); }, std::chrono::seconds(10)));
    std::ifstream in(record);
    std::string count;
    std::string argument;
    std::getline(in, count);
    std::getline(in, argument);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, path);
    EXPECT_FALSE(fs::exists(temp.path() / "ran"));
}

// The page takes only the answers of its own requests: another sender's, and a read the page has
// since asked again, leave what it shows and what it waits on as they are.
TEST(PortsPage, TakesOnlyTheAnswersOfItsOwnRequests)
{
    const nlohmann::json alternate = {{"ports", "alternate"}, {"https", true}, {"shared_https", false}};
    const nlohmann::json custom = {{"ports", "custom"}, {"http_port", 8081}, {"https_port", 8444}};
    struct Row {
        const char* name;
        bool reads_again;  // the page asks again before the stray answer comes
        bool change_out;   // a change of its own is out
        std::string exchange;
    };
    const Row rows[] = {
        {"another sender's read", false, false, "get"},
        {"a read asked again", true, false, "get"},
        {"another sender's change while the page's own is out", false, true, "set"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture fixture;
        fixture.open(auto_settings());
        if (row.change_out)
            fixture.page->command({item_kind::ports_choice, -1, 2});
        const RequestId stray = row.exchange == "get"
            ? test::stray_request([&] { fixture.page->on_entry(); }, [&] { return fixture.last_id; }, row.reads_again)
            : fixture.last_id + 100;
        fixture.reply(row.exchange, custom, {}, stray);
        EXPECT_EQ(fixture.page->settings()->mode, "auto");
        EXPECT_EQ(fixture.page->outstanding(), row.change_out ? 1 : 0);
        fixture.reply(row.exchange, alternate);
        EXPECT_EQ(fixture.page->settings()->mode, "alternate");
        EXPECT_EQ(fixture.page->outstanding(), 0);
    }
}

}  // namespace
}  // namespace zephrakon::window
