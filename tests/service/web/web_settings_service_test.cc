// web.settings.get and web.settings.set over a config.json in memory: saved forms, refusals that
// save nothing, the reload after a change and the taken ports with their owners.
#include "service/web/web_settings_service.h"

#include <set>

#include <gtest/gtest.h>

namespace zephrakon::service {
using namespace core;

namespace {

struct FakeRegistry {
    AppConfig config;
    int saves = 0;
    int reloads = 0;
    std::optional<WebPorts> serving;
    std::set<std::uint16_t> taken;

    WebSettingsService service()
    {
        WebSettingsHooks hooks;
        hooks.current_ports = [this] { return serving; };
        hooks.reload = [this] { ++reloads; };
        hooks.port_check = [this](std::uint16_t port) { return taken.count(port) == 0; };
        hooks.find_port_owner = [](std::uint16_t port) -> std::optional<PortOwner> {
            if (port == 80)
                return PortOwner{4242, "apache2"};
            return std::nullopt;
        };
        hooks.read_config = [this] { return core::Result<AppConfig>(config); };
        hooks.edit_config = [this](const ConfigChange& change) -> core::Result<AppConfig> {
            AppConfig copy = config;
            if (core::Result<void> changed = change(copy); !changed)
                return std::move(changed).refusal();
            config = copy;
            ++saves;
            return config;
        };
        return WebSettingsService(std::move(hooks));
    }
};

TEST(WebSettingsServiceTest, SetSavesTheWrittenFormAndReloads)
{
    FakeRegistry registry;
    WebSettingsService service = registry.service();
    const core::Result<nlohmann::json> answer = service.set(nlohmann::json::object());
    ASSERT_TRUE(answer) << answer.error();
    EXPECT_EQ(registry.config.other["web"], nlohmann::json::parse(R"({"ports": "auto", "https": true,
                                                                      "shared_https": false})"));
    EXPECT_EQ((*answer)["taken"], nlohmann::json::array());
    EXPECT_EQ((*answer)["in_use"], nullptr);
    EXPECT_EQ((*answer)["ca"], nullptr);
    EXPECT_EQ(registry.reloads, 1);

    const core::Result<nlohmann::json> refused = service.set({{"colour", 1}, {"ports", "fast"}});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.refusal().code, "bad_params");
    EXPECT_EQ(refused.error(), "\"colour\" isn't a web setting");
    EXPECT_EQ(registry.saves, 1);
    EXPECT_EQ(registry.reloads, 1);
}

TEST(WebSettingsServiceTest, TakenPortsNameTheirOwnersButNotNginx)
{
    FakeRegistry registry;
    registry.taken = {80, 443};
    WebSettingsService service = registry.service();
    core::Result<nlohmann::json> answer = service.set({{"ports", "standard"}});
    ASSERT_TRUE(answer) << answer.error();
    EXPECT_EQ((*answer)["taken"], nlohmann::json::parse(R"([{"port": 80, "pid": 4242, "program": "apache2"},
                                                             {"port": 443}])"));
    registry.serving = WebPorts{80, 443, false};
    answer = service.read_web_settings();
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["taken"], nlohmann::json::array());
    EXPECT_EQ((*answer)["in_use"], nlohmann::json::parse(R"({"http": 80, "https": 443})"));

    registry.config.other["web"]["ports"] = "fast";
    const core::Result<nlohmann::json> unusable = service.read_web_settings();
    ASSERT_FALSE(unusable);
    EXPECT_EQ(unusable.refusal().code, "config_unreadable");
    EXPECT_EQ(unusable.error(),
              "Zephrakon's web settings in config.json can't be used: web.ports must be \"auto\", "
              "\"standard\", \"alternate\" or \"custom\"");
    // A change starts from the defaults instead of refusing.
    EXPECT_TRUE(service.set({{"https", false}}));
    EXPECT_EQ(registry.config.other["web"]["ports"], "auto");
}

}  // namespace
}  // namespace zephrakon::service
