// web.settings.get and web.settings.set over a config.json in memory: saved forms, refusals that
// save nothing, the reload after a change and the taken ports with their owners.
#include "service/web/web_settings_service.h"

#include <set>

#include <gtest/gtest.h>

#include "service/host/requests/web_settings_answers.h"

namespace zephrakon::service {
using namespace core;

namespace {

// The state behind the service under test: tests set the fields, the hooks read and update them,
// and the counters show what the service did. The hooks keep a reference to this object, so it
// must outlive the service and stay where it is, which is why tests declare it first.
struct FakeRegistry {
    AppConfig config;
    int saves = 0;
    int reloads = 0;
    // Empty means nginx serves nothing, which the answer shows as a null "in_use".
    std::optional<WebPorts> serving;
    std::set<std::uint16_t> taken;
    std::set<std::uint16_t> privileged;  // ports this user may not bind

    // The registry's config, a front serving on `serving`, `taken` ports with apache2 on 80.
    class Hooks final : public WebSettingsHooks {
    public:
        explicit Hooks(FakeRegistry& registry)
            : registry_(registry)
        {
        }
        std::optional<WebPorts> current_ports() override { return registry_.serving; }
        void reload() override { ++registry_.reloads; }
        // Succeeds with an empty description, which stands for no certificate authority rather
        // than a failed lookup; the answer then has a null "ca".
        base::Result<std::optional<CaDescription>> certificate_status() override
        {
            return std::optional<CaDescription>();
        }
        bool port_is_free(std::uint16_t port) override { return registry_.taken.count(port) == 0; }
        bool port_needs_privilege(std::uint16_t port) override { return registry_.privileged.count(port) != 0; }
        // Knows an owner for port 80 only, whatever the taken set holds. A held 443 therefore
        // tests the answer for a port whose owner can't be found.
        std::optional<PortOwner> find_port_owner(std::uint16_t port) override
        {
            if (port == 80)
                return PortOwner{4242, "apache2"};
            return std::nullopt;
        }
        base::Result<AppConfig> read_config() override { return registry_.config; }
        base::Result<AppConfig> edit_config(const ConfigChange& change) override
        {
            // The change works on a copy, and a refusal returns before the copy is stored. A
            // refused edit thus leaves both the config and the save count as they were.
            AppConfig copy = registry_.config;
            ZEPH_TRY_VOID(change(copy));
            registry_.config = copy;
            ++registry_.saves;
            return registry_.config;
        }

    private:
        FakeRegistry& registry_;
    };

    WebSettingsService service() { return WebSettingsService(std::make_unique<Hooks>(*this)); }
};

// The request's changes read as web.settings.set reads them, then set.
base::Result<WebSettingsView> set_changes(WebSettingsService& service, const nlohmann::json& changes)
{
    // A refusal while reading returns here, before the service is called, so nothing can be saved
    // or reloaded.
    ZEPH_TRY(const WebSettingsChanges read, read_web_changes(changes));
    return service.set(read);
}

// The answer as the requests write it.
base::Result<nlohmann::json> answered(const base::Result<WebSettingsView>& view)
{
    // Passes on the whole refusal, so tests can check its code as well as its message.
    if (!view)
        return view.refusal();
    return web_settings_json(*view);
}

TEST(WebSettingsServiceTest, SetSavesTheWrittenFormAndReloads)
{
    FakeRegistry registry;
    WebSettingsService service = registry.service();
    // An empty change is still a set: it is saved once, with the defaults spelled out, and
    // followed by one reload. The two unset ports don't appear in the saved form.
    const base::Result<nlohmann::json> answer = answered(set_changes(service, nlohmann::json::object()));
    ASSERT_TRUE(answer) << answer.error();
    EXPECT_EQ(registry.config.other["web"], nlohmann::json::parse(R"({"ports": "auto", "https": true,
                                                                      "shared_https": false})"));
    EXPECT_EQ((*answer)["taken"], nlohmann::json::array());
    EXPECT_EQ((*answer)["in_use"], nullptr);
    EXPECT_EQ((*answer)["ca"], nullptr);
    EXPECT_EQ(registry.reloads, 1);

    const base::Result<nlohmann::json> refused = answered(set_changes(service, {{"colour", 1}, {"ports", "fast"}}));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.refusal().code, "bad_params");
    EXPECT_EQ(refused.error(), "\"colour\" isn't a web setting");
    // Both counters still stand at 1 from the first set, which proves the refusal neither saved
    // nor reloaded.
    EXPECT_EQ(registry.saves, 1);
    EXPECT_EQ(registry.reloads, 1);
}

TEST(WebSettingsServiceTest, TakenPortsNameTheirOwnersButNotNginx)
{
    FakeRegistry registry;
    registry.taken = {80, 443};
    WebSettingsService service = registry.service();
    base::Result<nlohmann::json> answer = answered(set_changes(service, {{"ports", "standard"}}));
    ASSERT_TRUE(answer) << answer.error();
    EXPECT_EQ((*answer)["taken"], nlohmann::json::parse(R"([{"port": 80, "pid": 4242, "program": "apache2"},
                                                             {"port": 443}])"));
    // Both ports still count as held, but now nginx itself is serving on them, so they must no
    // longer be listed as taken.
    registry.serving = WebPorts{80, 443, false};
    answer = answered(service.read_web_settings());
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["taken"], nlohmann::json::array());
    EXPECT_EQ((*answer)["in_use"], nlohmann::json::parse(R"({"http": 80, "https": 443})"));

    // Breaks the stored value behind the service's back, as an edit by hand could. Reading must
    // refuse with its own code and a message that places the fault in config.json.
    registry.config.other["web"]["ports"] = "fast";
    const base::Result<nlohmann::json> unusable = answered(service.read_web_settings());
    ASSERT_FALSE(unusable);
    EXPECT_EQ(unusable.refusal().code, "config_unreadable");
    EXPECT_EQ(unusable.error(),
              "Zephrakon's web settings in config.json can't be used: web.ports must be \"auto\", "
              "\"standard\", \"alternate\" or \"custom\"");
    // A change starts from the defaults instead of refusing.
    EXPECT_TRUE(answered(set_changes(service, {{"https", false}})));
    // The request changed only https, so "auto" here shows that the unusable "fast" was replaced
    // by the default.
    EXPECT_EQ(registry.config.other["web"]["ports"], "auto");
}

TEST(WebSettingsServiceTest, APortNoOneHoldsButOnlyPrivilegeMayBindSaysSo)
{
    struct Row {
        const char* name;
        std::set<std::uint16_t> taken;
        std::set<std::uint16_t> privileged;
        const char* expected;
    };
    // A known owner outranks the privilege reason: 80 is both held and privileged but is listed
    // with its program alone. The reason appears only for a port that isn't free and has no known
    // owner, like 443 in the first row. A privileged port that is free isn't listed at all.
    const Row rows[] = {
        {"both kept for privileged programs",
         {80, 443},
         {80, 443},
         R"([{"port": 80, "pid": 4242, "program": "apache2"}, {"port": 443, "reason": "privileged"}])"},
        {"held by an unseen program, bindable", {443}, {}, R"([{"port": 443}])"},
        {"free although low", {}, {80, 443}, R"([])"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own registry, as a set saves into the config and would otherwise carry
        // over to the next row.
        FakeRegistry registry;
        registry.taken = row.taken;
        registry.privileged = row.privileged;
        WebSettingsService service = registry.service();
        base::Result<nlohmann::json> answer = answered(set_changes(service, {{"ports", "standard"}}));
        ASSERT_TRUE(answer) << answer.error();
        // Comparing parsed JSON keeps the order of keys out of the test, while the order of the
        // ports in the array still counts.
        EXPECT_EQ((*answer)["taken"], nlohmann::json::parse(row.expected));
    }
}

}  // namespace
}  // namespace zephrakon::service
