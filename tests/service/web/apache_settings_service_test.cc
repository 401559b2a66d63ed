// apache.get and apache.set over a config.json in memory and a data folder with fake Apache
// installs (their marker and module files): the answer's parts, the switches saved in their
// shortest form, the refusals that save nothing, custom.conf and final-httpd.conf.
#include "service/web/apache_settings_service.h"

#include <gtest/gtest.h>

#include "service/host/requests/apache_answers.h"
#include "tests/support/debian_runtimes.h"
#include "tests/support/folder_opens.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

using Texts = std::vector<std::string>;

// Holds all the state that the service reaches through its hooks. The hooks read these fields at
// each call, so a test can change them between two calls to the same service, and the counters
// show whether a change was saved and followed by a reload.
struct FakeRegistry {
    test::TempFolder data;
    AppConfig config;
    int saves = 0;
    int reloads = 0;
    std::optional<ApacheStatus> apache;
    std::map<std::string, WebSiteStatus> sites;
    std::optional<std::string> final_text;

    // An install of `version` with these module files.
    void install(const std::string& version, const Texts& modules)
    {
        // The marker file and the module files go under the same version folder. The module files
        // are empty, as only their names matter to these tests.
        const std::filesystem::path folder = data / "runtimes" / "apache" / version;
        test::write_runtime_marker(folder, "apache", version);
        for (const std::string& module : modules)
            data.write("runtimes/apache/" + version + "/Apache24/modules/mod_" + module + ".so", "");
    }

    // The registry's config, a web front with `apache` and `sites`, `final_text` as the
    // configuration in force.
    class Hooks final : public ApacheSettingsHooks {
    public:
        // Keeps a reference and no copy, so the registry has to outlive each service made from it.
        explicit Hooks(FakeRegistry& registry)
            : registry_(registry)
        {
        }
        void reload() override { ++registry_.reloads; }
        std::optional<ApacheStatus> apache_status() override { return registry_.apache; }
        std::map<std::string, WebSiteStatus> sites_status() override { return registry_.sites; }
        // An unset final_text stands for having no configuration in force and becomes a refusal,
        // while an empty text would still count as a configuration.
        base::Result<std::string> final_config() override
        {
            if (!registry_.final_text)
                return base::failed("no configuration here");
            return *registry_.final_text;
        }
        base::Result<AppConfig> read_config() override { return registry_.config; }
        base::Result<AppConfig> edit_config(const ConfigChange& change) override
        {
            // The change works on a copy. When it refuses, ZEPH_TRY_VOID returns before the
            // assignment, so neither the config nor the count of saves moves. This is what lets a
            // test prove that a refused change saved nothing.
            AppConfig copy = registry_.config;
            ZEPH_TRY_VOID(change(copy));
            registry_.config = copy;
            ++registry_.saves;
            return registry_.config;
        }

    private:
        FakeRegistry& registry_;
    };

    // Each call makes a new service with its own hooks over the same registry, so config, counters
    // and files are shared between services.
    ApacheSettingsService service() { return ApacheSettingsService(data.path(), std::make_unique<Hooks>(*this)); }
};

// A site the web front serves through that app kind.
WebSiteStatus served_by(const std::string& app)
{
    WebSiteStatus site;
    site.app = app;
    return site;
}

// The request's changes read as apache.set reads them, then set.
base::Result<ApacheSettingsView> set_changes(ApacheSettingsService& service, const nlohmann::json& changes)
{
    // Refusals come from two stages: a request that can't be read returns here and never reaches
    // the service, the others come from set(). The tests see both in the same form.
    ZEPH_TRY(const ApacheSettingsChanges read, read_apache_changes(changes));
    return service.set(read);
}

// The answer as the requests write it.
base::Result<nlohmann::json> answered(const base::Result<ApacheSettingsView>& view)
{
    // The whole refusal is passed on, not just its message, because the tests also compare its
    // code.
    if (!view)
        return view.refusal();
    return apache_settings_json(*view);
}

// Gives a JSON null when no module has that name, so a missing module shows up as a failed
// comparison.
nlohmann::json module_named(const nlohmann::json& answer, const std::string& name)
{
    for (const nlohmann::json& entry : answer["modules"]) {
        if (entry["name"] == name)
            return entry;
    }
    return nullptr;
}

TEST(ApacheSettingsServiceTest, DescribesTheApacheInUse)
{
    FakeRegistry registry;
    // The older install has a module that the newer one lacks. It must not turn up in the answer,
    // which describes only the version in use.
    registry.install("2.4.58", {"rewrite"});
    registry.install("2.4.69", {"authn_core", "authn_file", "auth_basic", "proxy_balancer", "mpm_event", "ssl"});
    // The config names no version, so the newest install is used. One switch turns off a module
    // that others need, the other turns on a module with no file in this install.
    registry.config.other = {{"apache", {{"modules", {{"authn_core", false}, {"cache", true}}}}}};
    registry.data.write("apache/custom.conf", "Listen 81\n");
    registry.apache = ApacheStatus{"2.4.69", true, {}, "httpd -t said no"};
    registry.sites = {{"b", served_by("apache")}, {"a", served_by("node")}, {"c", served_by("apache")}};
    const base::Result<nlohmann::json> answer = answered(registry.service().get());
    ASSERT_TRUE(answer) << answer.error();

    EXPECT_EQ((*answer)["version"], "2.4.69");
    EXPECT_EQ((*answer)["chosen"], nullptr);
    // The newest comes first, although the older one was installed first.
    EXPECT_EQ((*answer)["versions"], (Texts{"2.4.69", "2.4.58"}));
    EXPECT_EQ((*answer)["custom_conf"], (registry.data / "apache/custom.conf").string());
    EXPECT_EQ((*answer)["custom_conf_exists"], true);
    EXPECT_EQ(
        (*answer)["custom_problems"],
        (Texts{"line 1: Listen is Zephrakon's: Apache listens only on 127.0.0.1 behind nginx, with its own files"}));
    // Site "a" is served by node and is left out.
    EXPECT_EQ((*answer)["used_by"], (Texts{"b", "c"}));
    EXPECT_EQ((*answer)["running"], true);
    EXPECT_EQ((*answer)["refused"], "httpd -t said no");
    EXPECT_EQ((*answer)["problems"], (Texts{"the module cache isn't in Apache 2.4.69, so it's left out"}));
    // Six is the number of module files in 2.4.69. The cache module is switched on in the config
    // but has no file here, so it appears as a problem and not as a module.
    EXPECT_EQ((*answer)["modules"].size(), 6U);
    // Switched off, yet loaded for the modules that need it.
    EXPECT_EQ(
        module_named(*answer, "authn_core"),
        (nlohmann::json{
            {"name", "authn_core"}, {"on", true}, {"kind", "default"}, {"needed_by", {"authn_file", "auth_basic"}}}));
    EXPECT_EQ(module_named(*answer, "ssl"),
              (nlohmann::json{{"name", "ssl"}, {"on", false}, {"kind", "off"}, {"why", "https"}}));
    EXPECT_EQ(module_named(*answer, "mpm_event"),
              (nlohmann::json{{"name", "mpm_event"}, {"on", true}, {"kind", "needed"}, {"why", "mpm"}}));
    // The needs are listed even though none of these three modules has a file in this install, and
    // although proxy_balancer itself is off.
    EXPECT_EQ(module_named(*answer, "proxy_balancer")["needs"], (Texts{"proxy", "slotmem_shm", "lbmethod_byrequests"}));
    EXPECT_EQ(module_named(*answer, "proxy_balancer")["on"], false);
}

// With no install, the saved version is still reported as chosen while the version in use is null,
// so the answer keeps the two apart.
TEST(ApacheSettingsServiceTest, NothingInstalled)
{
    FakeRegistry registry;
    registry.config.other = {{"apache", {{"version", "2.4.69"}}}};
    ApacheSettingsService service = registry.service();
    const nlohmann::json answer = apache_settings_json(service.describe(registry.config));
    EXPECT_EQ(answer["version"], nullptr);
    EXPECT_EQ(answer["chosen"], "2.4.69");
    EXPECT_EQ(answer["versions"], nlohmann::json::array());
    EXPECT_EQ(answer["modules"], nlohmann::json::array());
    EXPECT_EQ(answer["running"], false);
    EXPECT_FALSE(answer.contains("refused"));
    EXPECT_EQ(answer["problems"], (Texts{"Apache 2.4.69 isn't installed, so the newest is used"}));

    // Only the module is in the request, so the refusal is about the module and not about the
    // saved version that isn't installed.
    const base::Result<nlohmann::json> refused = answered(set_changes(service, {{"modules", {{"expires", true}}}}));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.refusal().code, "not_installed");
    EXPECT_EQ(refused.error(), "this Apache has no expires module (mod_expires.so)");
}

TEST(ApacheSettingsServiceTest, SetStoresOnlyWhatDiffersFromTheDefaults)
{
    FakeRegistry registry;
    registry.install("2.4.58", {"expires", "status"});
    registry.install("2.4.69", {"expires", "status", "auth_form", "authn_core", "proxy_http"});
    // An unrelated setting beside the Apache ones, there to show at the end that clearing them
    // leaves the rest of the config alone.
    registry.config.other = {{"web", {{"https", true}}}};
    ApacheSettingsService service = registry.service();
    // Made after the installs, so that only the folder opens of the request are counted.
    test::FolderOpens opens(registry.data / "runtimes");
    // Of the four switches only status is saved. The others ask for what already holds: expires is
    // on by default, ssl is off, and dir is always loaded.
    base::Result<nlohmann::json> answer = answered(set_changes(
        service,
        {{"version", "2.4.58"}, {"modules", {{"expires", true}, {"status", true}, {"ssl", false}, {"dir", true}}}}));
    ASSERT_TRUE(answer) << answer.error();
    EXPECT_EQ(opens.take(), 1) << "the change and its answer take one listing of the runtimes";
    EXPECT_EQ(registry.config.other["apache"],
              (nlohmann::json{{"version", "2.4.58"}, {"modules", {{"status", true}}}}));
    EXPECT_EQ((*answer)["version"], "2.4.58");
    // No Apache status is set yet, so nothing is running that could be restarted.
    EXPECT_EQ((*answer)["restarting"], false);
    EXPECT_EQ(registry.reloads, 1);

    // A needed dependency isn't asked for: proxy is always loaded.
    registry.apache = ApacheStatus{"2.4.69", true, {}, ""};
    // A null takes a saved value away: the version goes back to the newest and the status switch
    // disappears. Only proxy_http is left, which differs from its default of off.
    answer = answered(
        set_changes(service, {{"version", nullptr}, {"modules", {{"status", nullptr}, {"proxy_http", true}}}}));
    ASSERT_TRUE(answer) << answer.error();
    EXPECT_EQ(registry.config.other["apache"], (nlohmann::json{{"modules", {{"proxy_http", true}}}}));
    EXPECT_EQ((*answer)["restarting"], true);

    // The same again still saves and reloads, and restarts nothing.
    answer = answered(set_changes(service, {{"modules", {{"proxy_http", true}}}}));
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["restarting"], false);
    EXPECT_EQ(registry.saves, 3);
    EXPECT_EQ(registry.reloads, 3);

    // Off is the default for proxy_http, so its switch goes. That leaves no modules and no
    // version, and the whole "apache" entry is removed instead of staying behind empty.
    answer = answered(set_changes(service, {{"modules", {{"proxy_http", false}}}}));
    ASSERT_TRUE(answer);
    EXPECT_FALSE(registry.config.other.contains("apache"));
    EXPECT_TRUE(registry.config.other.contains("web"));
}

TEST(ApacheSettingsServiceTest, RefusedChangesSaveNothing)
{
    FakeRegistry registry;
    // The install has auth_form but no session module, which the row about a missing dependency
    // relies on.
    registry.install("2.4.69", {"auth_form", "authn_core", "expires"});
    const struct {
        const char* name;
        // Nested braces become a JSON object when each inner pair starts with a string, so
        // {{"version", 2}} is {"version": 2}. The first row needs json::array() to get something
        // that isn't an object.
        nlohmann::json changes;
        std::string code;
        std::string message;
    } rows[] = {
        {"not an object", nlohmann::json::array(), "bad_params", "the changes must be an object"},
        {"number as version",
         {{"version", 2}},
         "bad_params",
         "version must be an installed Apache version such as \"2.4.69\", or null"},
        {"no prefix match", {{"version", "2.4"}}, "not_installed", "Apache 2.4 isn't installed"},
        {"modules not an object",
         {{"modules", true}},
         "bad_params",
         "modules must be an object such as {\"expires\": true}"},
        {"capital letter",
         {{"modules", {{"Expires", true}}}},
         "bad_params",
         "\"Expires\" isn't a module name such as expires"},
        {"not a switch", {{"modules", {{"expires", 1}}}}, "bad_params", "modules expires must be true, false or null"},
        {"needed off",
         {{"modules", {{"dir", false}}}},
         "bad_params",
         "dir can't be turned off: Zephrakon's config uses it"},
        {"off on",
         {{"modules", {{"ssl", true}}}},
         "bad_params",
         "ssl can't be turned on: it doesn't apply behind nginx"},
        {"missing dependency",
         {{"modules", {{"auth_form", true}}}},
         "not_installed",
         "auth_form needs session, which this Apache doesn't have"},
        {"the first refusal wins",
         {{"modules", {{"expires", false}, {"ssl", true}}}},
         "bad_params",
         "ssl can't be turned on: it doesn't apply behind nginx"},
    };
    for (const auto& row : rows) {
        // Adds the row's name to a failure message, since all rows share the same assertions.
        SCOPED_TRACE(row.name);
        ApacheSettingsService service = registry.service();
        const base::Result<nlohmann::json> refused = answered(set_changes(service, row.changes));
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.refusal().code, row.code);
        EXPECT_EQ(refused.error(), row.message);
    }
    // Checked once after the loop: the registry is shared by all rows, so a single save or reload
    // in any of them would show here. In the last row the expires switch is valid by itself, yet
    // it must not be saved when ssl is refused.
    EXPECT_EQ(registry.saves, 0);
    EXPECT_EQ(registry.reloads, 0);
}

TEST(ApacheSettingsServiceTest, CustomAndFinalFiles)
{
    FakeRegistry registry;
    ApacheSettingsService service = registry.service();
    // With no final_text the hook refuses, and the service passes on that message with its own
    // code.
    const base::Result<std::filesystem::path> none = service.final_conf();
    ASSERT_FALSE(none);
    EXPECT_EQ(none.refusal().code, "not_installed");
    EXPECT_EQ(none.error(), "no configuration here");

    registry.final_text = "Listen 127.0.0.1:{port}\n";
    // The second round has to replace the read-only file left by the first, which simply opening
    // it for writing wouldn't manage for an ordinary user.
    for (int round = 0; round < 2; ++round) {
        const base::Result<std::filesystem::path> file = service.final_conf();
        ASSERT_TRUE(file) << file.error();
        const std::string text = test::read_text(*file);
        // The file starts with 252 bytes of its own, followed by the configuration unchanged, with
        // {port} still in it. The text here is 24 bytes long, so the file has 276.
        EXPECT_EQ(text.size(), 252U + registry.final_text->size());
        EXPECT_EQ(text.substr(252), *registry.final_text);
        const auto perms = std::filesystem::status(*file).permissions();
        EXPECT_EQ(perms & std::filesystem::perms::owner_write, std::filesystem::perms::none);  // read-only
    }

    // Nothing has written custom.conf in this test, so asking for its path must also create it,
    // with a starting text of 496 bytes.
    const base::Result<std::filesystem::path> custom = service.custom_conf();
    ASSERT_TRUE(custom);
    EXPECT_EQ(*custom, registry.data / "apache/custom.conf");
    EXPECT_EQ(test::read_text(*custom).size(), 496U);

    FakeRegistry blocked;
    // A plain file takes the place of the folder that custom.conf belongs in, so the folder can't
    // be made. Unlike removed permissions, this also fails when the tests run as root.
    blocked.data.write("apache", "");
    const base::Result<std::filesystem::path> unmade = blocked.service().custom_conf();
    ASSERT_FALSE(unmade);
    EXPECT_EQ(unmade.refusal().code, "folder_unwritable");
    EXPECT_EQ(unmade.error(), "can't make " + (blocked.data / "apache").string() + ": Not a directory");
}

}  // namespace
}  // namespace zephrakon::service
