// The web front with Debian's real nginx: a static project over HTTPS with a chain that openssl
// accepts, plain HTTP, unchanged reloads that touch nothing, a refused configuration that leaves
// the last good one serving, restarts after nginx is killed, trust taken away, and the settings
// read through the registry's kept config.json.
#include "service/web/web_service.h"

#include <chrono>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "core/settings/config_file.h"
#include "core/trust/root_store.h"
#include "platform/process/process_tree.h"
#include "service/projects/config_store.h"
#include "tests/support/environment_guard.h"
#include "tests/support/free_ports.h"
#include "tests/support/missing_package.h"
#include "tests/support/nginx_runtime.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace zephrakon::service {
using namespace core;

namespace {

using test::shell_quote;

class WebServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        environment.set("HOME", folder.path().string());
        environment.set("XDG_DATA_HOME", (folder / "user-data").string());
        version = test::make_nginx_runtime(folder / "nginx-runtime");
        if (version.empty())
            FAIL() << test::missing_package("nginx");
        std::tie(http_port, https_port) = test::free_port_pair();
        ASSERT_NE(http_port, 0);
        folder.write("alpha/index.html", "<html><body>hello from alpha</body></html>\n");
        folder.write("beta/index.html", "beta\n");
        save_projects({"alpha"});
    }

    void save_projects(const std::vector<std::string>& names)
    {
        AppConfig config;
        for (const std::string& name : names)
            config.projects.push_back(Project{name, folder / name, true, false, {}, {}});
        auto saved = save_config(config_path(data), config);
        ASSERT_TRUE(saved) << saved.error();
    }

    // Every project that is on as plain files, on the test's nginx; no pools, apps or pages.
    class StaticSites final : public WebFrontSources {
    public:
        explicit StaticSites(NginxInstall nginx)
            : nginx_(std::move(nginx))
        {
        }
        WebSitePlan plan_sites(const WebPlanInputs& inputs) override
        {
            WebSitePlan plan;
            for (const Project& project : inputs.config.projects) {
                if (project.on)
                    plan.entries.push_back(
                        {project.name, project.path, WebSiteState::served, {}, {}, {}, {}, false, true});
            }
            return plan;
        }
        std::optional<NginxInstall> find_nginx() override { return nginx_; }
        std::unique_ptr<WebPools> make_pools(const std::filesystem::path&) override { return nullptr; }
        std::unique_ptr<WebApps> make_apps(const std::filesystem::path&) override { return nullptr; }
        base::Result<void> write_phpmyadmin_config() override { return base::succeeded(); }
        std::optional<std::string> shared_page(const std::filesystem::path&, bool, std::uint16_t) override
        {
            return std::nullopt;
        }

    private:
        NginxInstall nginx_;
    };

    std::unique_ptr<WebService> make_service(std::int64_t recheck_seconds = 600, ConfigReader read_config = {})
    {
        WebServiceOptions options;
        options.data_folder = data;
        options.read_config = std::move(read_config);
        options.forced_ports = WebPorts{http_port, https_port, true};
        options.recheck_seconds = recheck_seconds;
        options.sources = std::make_unique<StaticSites>(NginxInstall{folder / "nginx-runtime", version});
        return std::make_unique<WebService>(std::move(options), &certificates);
    }

    void trust_authority()
    {
        std::string error;
        const base::Result<CaRecord> ca = certificates.ensure_ca();
        ASSERT_TRUE(ca) << ca.error();
        ASSERT_TRUE(test::kept(trust_ca(ca->der), error)) << error;
        ca_path = ca->path;
    }

    test::CommandResult curl(const std::string& scheme, std::uint16_t port, const std::string& extra = "")
    {
        const std::string host = "alpha.localhost:" + std::to_string(port);
        return test::run_shell_command("curl -sS --max-time 5 --resolve " + host + ":127.0.0.1 " + extra + " " +
                                       scheme + "://" + host + "/ 2>&1");
    }

    std::string https_page() { return curl("https", https_port, "--cacert " + shell_quote(ca_path.string())).output; }

    // The SHA-256 fingerprint of the host certificate nginx serves for `host`, or of the first in a file.
    std::string served_fingerprint(const std::string& host = "alpha.localhost")
    {
        return test::run_shell_command("openssl s_client -connect 127.0.0.1:" + std::to_string(https_port) +
                                       " -servername " + host +
                                       " </dev/null 2>/dev/null | openssl x509 -noout -fingerprint -sha256")
            .output;
    }
    static std::string file_fingerprint(const std::filesystem::path& pem)
    {
        return test::run_shell_command("openssl x509 -noout -fingerprint -sha256 -in " + shell_quote(pem.string()))
            .output;
    }

    test::TempFolder folder;
    test::EnvironmentGuard environment;
    std::filesystem::path data = folder / "data";
    CertificateService certificates{data};
    std::string version;
    std::uint16_t http_port = 0;
    std::uint16_t https_port = 0;
    std::filesystem::path ca_path;
};

TEST_F(WebServiceTest, ServesATrustedProjectOverHttpsAndKeepsUnchangedReloadsQuiet)
{
    trust_authority();
    auto web = make_service();
    web->start();
    const WebStatus status = web->status();
    ASSERT_TRUE(status.nginx.running) << status.nginx.error << status.error;
    EXPECT_TRUE(status.nginx.tls);
    ASSERT_TRUE(status.nginx.ports);
    EXPECT_EQ(status.nginx.ports->http_port, http_port);
    EXPECT_EQ(status.nginx.ports->https_port, https_port);
    ASSERT_EQ(status.sites.count("alpha"), 1U);
    EXPECT_EQ(status.sites.at("alpha").address, "https://alpha.localhost:" + std::to_string(https_port));
    EXPECT_EQ(status.sites.at("alpha").run, "running");
    EXPECT_EQ(status.error, "");

    EXPECT_NE(https_page().find("hello from alpha"), std::string::npos);
    const test::CommandResult plain = curl("http", http_port, "-i");
    EXPECT_NE(plain.output.find("302"), std::string::npos) << plain.output;
    EXPECT_NE(plain.output.find("Location: https://alpha.localhost:" + std::to_string(https_port) + "/"),
              std::string::npos);
    // However the name is spelled, the redirect names the project's own address, path and query.
    const std::string at = "127.0.0.1:" + std::to_string(http_port);
    const test::CommandResult spelled =
        test::run_shell_command("curl -sS -i --max-time 5 -H 'Host: ALPHA.Localhost:" + std::to_string(http_port) +
                                "' 'http://" + at + "/a/b.html?c=d' 2>&1");
    EXPECT_NE(spelled.output.find("Location: https://alpha.localhost:" + std::to_string(https_port) + "/a/b.html?c=d"),
              std::string::npos)
        << spelled.output;
    const test::CommandResult verified =
        test::run_shell_command("openssl s_client -connect 127.0.0.1:" + std::to_string(https_port) +
                                " -servername alpha.localhost -verify_return_error -CAfile " +
                                shell_quote(ca_path.string()) + " </dev/null 2>&1");
    EXPECT_NE(verified.output.find("Verify return code: 0 (ok)"), std::string::npos) << verified.output;

    // Nothing changed: no file is rewritten and nginx gets no signal.
    const std::filesystem::path conf = data / "web" / "nginx.conf";
    const auto written = std::filesystem::last_write_time(conf);
    const WebStatus again = web->reload();
    EXPECT_EQ(again.nginx.pid, status.nginx.pid);
    EXPECT_EQ(std::filesystem::last_write_time(conf), written);
    EXPECT_FALSE(std::filesystem::exists(data / "web" / "nginx.next.conf"));
    EXPECT_FALSE(std::filesystem::exists(data / "web" / "logs" / "nginx-signal.log"));

    // A renewed certificate keeps its file names and is served from the next handshake on, with
    // the same configuration and no reload.
    const std::filesystem::path pem = certificates.certs_folder() / "sites" / "alpha.pem";
    const std::string first_served = served_fingerprint();
    ASSERT_EQ(first_served, file_fingerprint(pem));
    std::filesystem::remove(pem);
    const WebStatus renewed = web->reload();
    EXPECT_EQ(renewed.error, "");
    EXPECT_EQ(renewed.nginx.pid, status.nginx.pid);
    EXPECT_EQ(std::filesystem::last_write_time(conf), written);
    EXPECT_NE(file_fingerprint(pem), first_served);
    EXPECT_EQ(served_fingerprint(), file_fingerprint(pem));
    EXPECT_NE(https_page().find("hello from alpha"), std::string::npos);

    // Without trust the projects are plain HTTP.
    std::string error;
    ASSERT_TRUE(test::kept(untrust_ca(certificates.load_ca().value()->der), error)) << error;
    const WebStatus untrusted = web->reload();
    EXPECT_FALSE(untrusted.nginx.tls);
    ASSERT_EQ(untrusted.sites.count("alpha"), 1U);
    EXPECT_EQ(untrusted.sites.at("alpha").address, "http://alpha.localhost:" + std::to_string(http_port));
    // On a busy machine nginx's old workers may still answer with the redirect for a moment.
    EXPECT_TRUE(
        test::wait_until([&] { return curl("http", http_port).output.find("hello from alpha") != std::string::npos; },
                         std::chrono::seconds(30)));
    web->stop();
    EXPECT_FALSE(std::filesystem::exists(data / "web" / "nginx.pid"));
}

TEST_F(WebServiceTest, AChangeToOneProjectReadsNoOtherCertificateAndSignalsTheMasterItself)
{
    trust_authority();
    auto web = make_service();
    web->start();
    const WebStatus status = web->status();
    ASSERT_TRUE(status.nginx.running) << status.nginx.error << status.error;
    ASSERT_EQ(status.sites.count("alpha"), 1U);

    // alpha's files turn unreadable as a certificate but stay in place: only its own handshakes
    // fail, and adding beta is tested, applied and served all the same.
    const std::filesystem::path sites = certificates.certs_folder() / "sites";
    folder.write("data/certs/sites/alpha.pem", "not a certificate\n");
    save_projects({"alpha", "beta"});
    const WebStatus changed = web->reload();
    EXPECT_EQ(changed.error, "");
    ASSERT_EQ(changed.sites.count("beta"), 1U);
    EXPECT_EQ(changed.sites.at("beta").address, "https://beta.localhost:" + std::to_string(https_port));
    EXPECT_TRUE(
        test::wait_until([&] { return served_fingerprint("beta.localhost") == file_fingerprint(sites / "beta.pem"); },
                         std::chrono::seconds(30)));
    // The same master took the new text on its own signal: no nginx ran to send one.
    EXPECT_EQ(changed.nginx.pid, status.nginx.pid);
    EXPECT_FALSE(std::filesystem::exists(data / "web" / "logs" / "nginx-signal.log"));
    // Keys stay the owner's alone.
    EXPECT_EQ(std::filesystem::status(sites / "beta.key").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A site is published only once nginx serves it alone: the workers of the configuration before
// the reload take no more connections, so the first request for the new name gets its page and
// never the default server's refusal.
TEST_F(WebServiceTest, ANewSiteIsPublishedOnlyOnceTheWorkersBeforeTheReloadTakeNoConnections)
{
    trust_authority();
    auto web = make_service();
    web->start();
    const WebStatus first = web->status();
    ASSERT_TRUE(first.nginx.running) << first.nginx.error << first.error;
    std::vector<std::string> names = {"alpha"};
    for (const std::string name : {"gamma", "delta", "epsilon", "zeta", "eta", "theta"}) {
        SCOPED_TRACE(name);
        folder.write(name + "/index.html", "page of " + name + "\n");
        names.push_back(name);
        const std::vector<platform::ProcessStatus> before = platform::children_of(first.nginx.pid.value_or(0));
        ASSERT_FALSE(before.empty());
        save_projects(names);
        const WebStatus changed = web->reload();
        ASSERT_EQ(changed.error, "");
        ASSERT_EQ(changed.sites.count(name), 1U);
        const std::string host = name + ".localhost:" + std::to_string(https_port);
        const test::CommandResult page =
            test::run_shell_command("curl -sS --max-time 5 --resolve " + host + ":127.0.0.1 --cacert " +
                                    shell_quote(ca_path.string()) + " https://" + host + "/ 2>&1");
        EXPECT_EQ(page.output, "page of " + name + "\n");
        for (const platform::ProcessStatus& worker : before) {
            const std::optional<platform::ProcessStatus> now = platform::read_process_status(worker.pid);
            if (!now || now->start_ticks != worker.start_ticks || now->state == 'Z')
                continue;
            const std::string title = platform::process_title(worker.pid).value_or("");
            EXPECT_TRUE(title.empty() || title.find("shutting down") != std::string::npos)
                << "worker " << worker.pid << ": " << title;
        }
        // The old workers were told to finish once the new one answered; nginx didn't start
        // another in their place, so one worker takes connections.
        int taking = 0;
        for (const platform::ProcessStatus& worker : platform::children_of(first.nginx.pid.value_or(0))) {
            const std::string title = platform::process_title(worker.pid).value_or("");
            taking += worker.state != 'Z' && !title.empty() && title.find("shutting down") == std::string::npos;
        }
        EXPECT_EQ(taking, 1);
    }
}

TEST_F(WebServiceTest, EveryProblemOfOneReloadIsKept)
{
    trust_authority();
    // Two projects whose certificates can't be written, and web settings that can't be used.
    std::filesystem::create_directories(certificates.certs_folder() / "sites" / "alpha.pem");
    std::filesystem::create_directories(certificates.certs_folder() / "sites" / "beta.pem");
    AppConfig config;
    for (const char* name : {"alpha", "beta"})
        config.projects.push_back(Project{name, folder / name, true, false, {}, {}});
    config.other = nlohmann::json{{"web", "loud"}};
    ASSERT_TRUE(save_config(config_path(data), config));
    auto web = make_service();
    web->start();
    const WebStatus status = web->status();
    ASSERT_TRUE(status.nginx.running) << status.nginx.error << status.error;
    const std::string& error = status.error;
    EXPECT_EQ(error.find("no certificate for alpha: "), 0U) << error;
    EXPECT_NE(error.find("; no certificate for beta: "), std::string::npos) << error;
    EXPECT_NE(error.find("; config.json's \"web\" settings can't be used, so the defaults are: \"web\" must be an "
                         "object"),
              std::string::npos)
        << error;
    // Both are plain HTTP meanwhile.
    EXPECT_EQ(status.sites.at("alpha").address, "http://alpha.localhost:" + std::to_string(http_port));
    EXPECT_EQ(status.sites.at("beta").address, "http://beta.localhost:" + std::to_string(http_port));
}

TEST_F(WebServiceTest, ARefusedConfigurationLeavesTheLastGoodOneServing)
{
    auto web = make_service();
    web->start();
    ASSERT_TRUE(web->status().nginx.running) << web->status().nginx.error;
    EXPECT_FALSE(web->status().nginx.tls);

    // A broken mime.types makes nginx refuse every new text.
    folder.write("nginx-runtime/conf/mime.types", "types { this is not nginx\n");
    save_projects({"alpha", "beta"});
    const WebStatus refused = web->reload();
    const std::string message = refused.error;
    EXPECT_EQ(message.rfind("nginx refused the new settings, so the old ones stay: ", 0), 0U) << message;
    EXPECT_TRUE(refused.nginx.running);
    EXPECT_EQ(refused.sites.count("beta"), 0U);
    EXPECT_NE(curl("http", http_port).output.find("hello from alpha"), std::string::npos);

    // The same text is not tested again, and keeps its message.
    std::filesystem::copy_file("/etc/nginx/mime.types", folder / "nginx-runtime" / "conf" / "mime.types",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(web->reload().error, message);

    // Another text is tested and applied.
    save_projects({"beta", "alpha"});
    const WebStatus applied = web->reload();
    EXPECT_EQ(applied.error, "");
    ASSERT_EQ(applied.sites.count("beta"), 1U);
    EXPECT_EQ(applied.sites.at("beta").address, "http://beta.localhost:" + std::to_string(http_port));
}

TEST_F(WebServiceTest, KilledNginxIsStartedAgainAfterItsDelay)
{
    // Periodic reloads are far apart here, so that the supervisor's check sees the exit first.
    auto web = make_service(600);
    web->start();
    const WebStatus before = web->status();
    ASSERT_TRUE(before.nginx.running) << before.nginx.error;
    ASSERT_TRUE(before.nginx.pid);
    const int pid = *before.nginx.pid;
    ASSERT_EQ(test::run_shell_command("kill -KILL " + std::to_string(pid)).exit_code, 0);

    ASSERT_TRUE(test::wait_until([&] { return web->status().nginx.error.rfind("nginx stopped: ", 0) == 0; },
                                 std::chrono::seconds(30)))
        << web->status().nginx.error;
    // Within the first delay of 2 s a reload starts nothing and publishes the sites without addresses.
    const WebStatus waiting = web->reload();
    EXPECT_FALSE(waiting.nginx.running);
    ASSERT_EQ(waiting.sites.count("alpha"), 1U);
    EXPECT_EQ(waiting.sites.at("alpha").address, "");

    EXPECT_TRUE(test::wait_until([&] { return web->reload().nginx.running; }, std::chrono::seconds(30)))
        << web->status().nginx.error;
    const WebStatus after = web->status();
    EXPECT_NE(after.nginx.pid, pid);
    EXPECT_EQ(after.nginx.error, "");
    EXPECT_NE(curl("http", http_port).output.find("hello from alpha"), std::string::npos);
}

TEST_F(WebServiceTest, ReadsTheSettingsTheRegistryKeepsAndSeesEveryChangeAtItsNextRecheck)
{
    ConfigStore store(data);
    std::mutex lock;
    KeptConfig::Shared last_read;  // what the front was last handed; guarded by lock
    auto web = make_service(1, [&] {
        base::Result<KeptConfig::Shared> read = store.read_shared();
        std::lock_guard hold(lock);
        last_read = read ? *read : nullptr;
        return read;
    });
    web->start();
    ASSERT_TRUE(web->status().nginx.running) << web->status().nginx.error;
    const auto serves = [&](const char* name) { return web->status().sites.count(name) == 1; };
    EXPECT_TRUE(serves("alpha"));

    // A change the service writes through the registry.
    const base::Result<AppConfig> edited = store.edit([&](AppConfig& settings) {
        settings.projects.push_back(Project{"beta", folder / "beta", true, false, {}, {}});
        return base::succeeded();
    });
    ASSERT_TRUE(edited) << edited.error();
    EXPECT_TRUE(test::wait_until([&] { return serves("beta"); }, std::chrono::seconds(30)));
    // An edit by hand.
    save_projects({"beta"});
    EXPECT_TRUE(test::wait_until([&] { return !serves("alpha"); }, std::chrono::seconds(30)));
    EXPECT_TRUE(serves("beta"));

    // Once the file has settled, the front holds the very settings the registry keeps: one copy.
    ASSERT_TRUE(test::wait_until(
        [&] {
            const base::Result<KeptConfig::Shared> kept = store.read_shared();
            (void)web->reload();
            std::lock_guard hold(lock);
            return kept && last_read == *kept;
        },
        std::chrono::seconds(30)));
}

TEST_F(WebServiceTest, NothingToServeStopsNginx)
{
    auto web = make_service();
    web->start();
    ASSERT_TRUE(web->status().nginx.running);
    save_projects({});
    const WebStatus status = web->reload();
    EXPECT_FALSE(status.nginx.running);
    EXPECT_FALSE(status.nginx.ports);
    EXPECT_TRUE(status.sites.empty());
    EXPECT_FALSE(status.shared);
    EXPECT_TRUE(status.pools.empty());
}

}  // namespace
}  // namespace zephrakon::service
