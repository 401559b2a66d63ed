// What a reload publishes of a plan: each site's state and the servers nginx gets, fed plans and
// the pools' and certificates' outcomes as plain values.
#include "service/web/site_publication.h"

#include <gtest/gtest.h>

namespace zephrakon::service {
using namespace core;

namespace {

// An entry with no pool, app or static files; the helpers below add a way to serve it. The folder
// follows from the name, which is why later tests expect roots such as /projects/shop for "shop".
WebSiteEntry entry(const std::string& name, WebSiteState state = WebSiteState::served)
{
    WebSiteEntry site;
    site.name = name;
    site.served_folder = "/projects/" + name;
    site.state = state;
    return site;
}

WebSiteEntry with_pool(WebSiteEntry site)
{
    // An index into the plan's pools, so a plan with such a site has to list pool() first. 0 is a
    // real choice here; an entry without a pool leaves the field unset.
    site.pool = 0;
    return site;
}

WebSiteEntry static_files(WebSiteEntry site)
{
    site.static_files = true;
    return site;
}

// The kind keeps its default, which the "chat" row expects to be published as "node". The Apache
// backend sets its kind afterwards.
WebPlanApp app(const std::string& name, std::uint16_t port)
{
    WebPlanApp planned;
    planned.name = name;
    planned.port = port;
    return planned;
}

WebPlanPool pool()
{
    WebPlanPool planned;
    // Failures and log paths are looked up by this name, so the maps in the rows have to use the
    // same spelling.
    planned.name = "php-8.2";
    planned.ports = {9100, 9101};
    return planned;
}

// One line per site: its state, or how nginx serves it.
std::string summary(const ServedSite& site)
{
    // The state comes first: a problem or a pending download returns early, so the fields about
    // serving are read just for the remaining sites.
    if (site.state == WebSiteState::problem)
        return "problem: " + site.problem;
    std::string text;
    // The comma goes before every item but the first: "php 8.4" and "mariadb" become "php 8.4,
    // mariadb".
    for (const std::string& missing : site.missing)
        text += (text.empty() ? "" : ", ") + missing;
    if (site.state == WebSiteState::needs_download)
        return "needs_download: " + text;
    // The pool is looked at before the app. An Apache site has a pool in its plan entry, yet its
    // row expects "apache app _apache", so the row also proves that the published site carries no
    // pool of its own.
    text = site.pool     ? "pool " + *site.pool
        : site.has_app   ? site.app_kind + " app " + site.app
        : site.is_static ? "static"
                         : "no server";
    // A site without a server gets no scheme at the end, so a lost has_server changes the text and
    // fails the comparison.
    if (site.has_server)
        text += site.https ? " over https" : " over http";
    return text;
}

// Keyed by name, so the order of the sites plays no part here; server_names() below keeps the
// order and checks it.
std::map<std::string, std::string> summaries(const SitePublication& publication)
{
    std::map<std::string, std::string> result;
    for (const auto& [name, site] : publication.sites)
        result[name] = summary(site);
    return result;
}

std::vector<std::string> server_names(const SitePublication& publication)
{
    std::vector<std::string> names;
    for (const NginxSite& site : publication.nginx_sites)
        names.push_back(site.name);
    return names;
}

// Every row is published once and checked three ways: the state of each site, the names of the
// nginx servers in order, and whether the shared sites have a server. The shared sites and
// phpMyAdmin have their own members in the publication, so rows that serve them still expect no
// name for them in `servers`.
TEST(SitePublicationTest, PublishesEachPlannedSiteAsItCanBeServed)
{
    struct Row {
        const char* name;
        WebSitePlan plan;
        bool nginx_installed = true;
        // The maps have different keys: pool failures go by pool name, certificates by site name
        // and app failures by app name.
        std::map<std::string, std::string> pool_failures;
        std::map<std::string, CertificateFiles> certificates;
        std::optional<CertificateFiles> localhost;
        std::map<std::string, std::string> expected;
        std::vector<std::string> servers;
        // The defaults from here on let most rows stop after `servers`. Rows are filled by
        // position, so one that sets an app or Apache failure has to spell out the fields before
        // it too.
        bool shared_served = false;
        std::map<std::string, std::string> app_failures = {};
        std::string apache_failure = {};
    };
    const CertificateFiles shop_files{"/certs/shop.pem", "/certs/shop.key"};
    const CertificateFiles localhost_files{"/certs/localhost.pem", "/certs/localhost.key"};
    WebSiteEntry node_site = entry("chat");
    // The index of the app in the plan's apps, so "chat" has to stand first there.
    node_site.app = 0;
    WebSiteEntry apache_site = with_pool(entry("legacy"));
    // An Apache site keeps its pool as well, which is how a failed pool can still take it off
    // nginx.
    apache_site.apache = true;
    WebSiteEntry shared_apache = with_pool(entry("_shared"));
    shared_apache.apache = true;
    // The Apache sites carry a flag and no index to this backend. It stands second among the apps
    // in one row and first in others, so it can't be picked by a fixed place.
    WebPlanApp backend = app("_apache", 9301);
    backend.kind = AppKind::apache;
    WebSiteEntry phpmyadmin_problem = entry("_phpmyadmin", WebSiteState::problem);
    phpmyadmin_problem.problem = "the name phpmyadmin is taken";
    // Used in two roles: among the plan's sites it is left out of the publication, while as the
    // shared entry it is published with its state and its missing parts.
    WebSiteEntry downloads = entry("wiki", WebSiteState::needs_download);
    downloads.missing = {"php 8.4", "mariadb"};
    // The first braces of a row are the plan: its sites, the shared entry, the phpMyAdmin entry,
    // the phpMyAdmin version, the pools, the apps and one more field left empty throughout. After
    // it come whether nginx is installed, the pool failures, the certificates, localhost's
    // certificate, the expected states and the expected servers. An empty shared or phpMyAdmin
    // entry publishes nothing, so those names are missing from the expected states.
    const Row rows[] = {
        {"plain files over http",
         {{static_files(entry("docs"))}, {}, {}, {}, {}, {}, {}},
         true,
         {},
         {},
         {},
         {{"docs", "static over http"}},
         {"docs"}},
        {"a PHP site through its pool, over https with its certificate",
         {{with_pool(entry("shop"))}, {}, {}, {}, {pool()}, {}, {}},
         true,
         {},
         {{"shop", shop_files}},
         {},
         {{"shop", "pool php-8.2 over https"}},
         {"shop"}},
        {"a missing certificate leaves the site on http",
         {{with_pool(entry("shop")), static_files(entry("docs"))}, {}, {}, {}, {pool()}, {}, {}},
         true,
         {},
         {{"shop", shop_files}},
         {},
         {{"shop", "pool php-8.2 over https"}, {"docs", "static over http"}},
         {"shop", "docs"}},
        {"a pool that can't be made keeps its sites off nginx",
         {{with_pool(entry("shop")), static_files(entry("docs"))}, {}, {}, {}, {pool()}, {}, {}},
         true,
         {{"php-8.2", "php-cgi is missing"}},
         {},
         {},
         {{"shop", "problem: php-cgi is missing"}, {"docs", "static over http"}},
         {"docs"}},
        {"only served entries are published",
         {{downloads, entry("off", WebSiteState::problem), static_files(entry("docs"))}, {}, {}, {}, {}, {}, {}},
         true,
         {},
         {},
         {},
         {{"docs", "static over http"}},
         {"docs"}},
        {"without nginx every site waits for its download",
         {{static_files(entry("docs"))}, with_pool(entry("_shared")), {}, {}, {pool()}, {}, {}},
         false,
         {},
         {},
         {},
         {{"docs", "needs_download: nginx"}, {"_shared", "needs_download: nginx"}},
         {}},
        {"an app and the Apache backend are proxied through their runners",
         {{node_site, apache_site}, {}, {}, {}, {pool()}, {app("chat", 9300), backend}, {}},
         true,
         {},
         {},
         {},
         {{"chat", "node app chat over http"}, {"legacy", "apache app _apache over http"}},
         {"chat", "legacy"}},
        {"without the backend the Apache sites show why",
         {{apache_site}, {}, {}, {}, {pool()}, {}, {}},
         true,
         {},
         {},
         {},
         {{"legacy", "problem: Apache can't be set up"}},
         {}},
        {"the backend's own failure comes before its pool's",
         {{apache_site}, {}, {}, {}, {pool()}, {backend}, {}},
         true,
         {{"php-8.2", "php-cgi is missing"}},
         {},
         {},
         {{"legacy", "problem: Apache listened beyond this computer"}},
         {},
         false,
         {},
         "Apache listened beyond this computer"},
        {"the backend's pool can keep its sites off",
         {{apache_site}, {}, {}, {}, {pool()}, {backend}, {}},
         true,
         {{"php-8.2", "php-cgi is missing"}},
         {},
         {},
         {{"legacy", "problem: php-cgi is missing"}},
         {}},
        {"an app without a runner shows why",
         {{node_site}, {}, {}, {}, {}, {app("chat", 9300)}, {}},
         true,
         {},
         {},
         {},
         {{"chat", "problem: port 9300 is taken"}},
         {},
         false,
         {{"chat", "port 9300 is taken"}}},
        {"shared sites through their pool, over https with localhost's certificate",
         {{static_files(entry("docs"))}, with_pool(entry("_shared")), {}, {}, {pool()}, {}, {}},
         true,
         {},
         {},
         localhost_files,
         {{"docs", "static over http"}, {"_shared", "pool php-8.2 over https"}},
         {"docs"},
         true},
        {"shared sites through the Apache backend",
         {{}, shared_apache, {}, {}, {pool()}, {backend}, {}},
         true,
         {},
         {},
         {},
         {{"_shared", "apache app _apache over http"}},
         {},
         true},
        {"shared sites without a pool",
         {{}, entry("_shared"), {}, {}, {}, {}, {}},
         true,
         {},
         {},
         {},
         {{"_shared", "problem: the shared sites have no PHP pool"}},
         {}},
        {"shared sites and phpMyAdmin keep the plan's own state",
         {{}, downloads, phpmyadmin_problem, "5.2.1", {}, {}, {}},
         true,
         {},
         {},
         {},
         {{"_shared", "needs_download: php 8.4, mariadb"}, {"_phpmyadmin", "problem: the name phpmyadmin is taken"}},
         {}},
        {"phpMyAdmin through its own pool",
         {{}, {}, with_pool(entry("_phpmyadmin")), "5.2.1", {pool()}, {}, {}},
         true,
         {},
         {},
         {},
         {{"_phpmyadmin", "pool php-8.2 over http"}},
         {}},
    };
    // The same projects go into every row. Sites such as "shop" and "chat" are published without
    // being listed here, so what is published follows the plan.
    const std::vector<Project> projects = {{"docs", "/projects/docs", true, false, {}, {}},
                                           {"phpmyadmin", "/projects/phpmyadmin", false, false, {}, {}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Failing pools get a log path too, so a row's problem can't come from a missing log.
        std::map<std::string, std::filesystem::path> pool_logs;
        for (const WebPlanPool& planned : row.plan.pools)
            pool_logs[planned.name] = "/web/logs/" + planned.name + ".log";
        // The input is filled by position, and neighbours share a type: swapping the pool and app
        // failures would still compile. The last three strings are the failure of phpMyAdmin's
        // files, its sign-on script and the Apache failure.
        const SitePublication publication = publish_sites(
            {row.plan, projects, "/web", row.nginx_installed, row.pool_failures, row.app_failures, pool_logs,
             row.certificates, row.localhost, "", "/data/phpmyadmin/zephrakon-signon.php", row.apache_failure});
        EXPECT_EQ(summaries(publication), row.expected);
        EXPECT_EQ(server_names(publication), row.servers);
        EXPECT_EQ(publication.shared.has_value(), row.shared_served);
    }
}

TEST(SitePublicationTest, FillsInWhatNginxNeedsOfEachServer)
{
    // "docs" gets a certificate below and "shop" and localhost get none, so a certificate that
    // leaks from one server to another shows up.
    WebSitePlan plan{
        {with_pool(entry("shop")), static_files(entry("docs"))}, with_pool(entry("_shared")), {}, {}, {pool()}, {}, {}};
    // "held" is registered but isn't in the plan; it is there for the last check.
    const std::vector<Project> projects = {{"shop", "/projects/shop", true, false, {}, {}},
                                           {"held", "/projects/held", false, false, {}, {}},
                                           {"docs", "/projects/docs", true, false, {}, {}}};
    const SitePublication publication =
        publish_sites({plan,
                       projects,
                       "/web",
                       true,
                       {},
                       {},
                       {{"php-8.2", "/web/logs/php-8.2.access.log"}},
                       {{"docs", CertificateFiles{"/certs/docs.pem", "/certs/docs.key"}}},
                       std::nullopt,
                       "",
                       "",
                       ""});

    // An assertion that stops the test, because the lines below index both elements. The shared
    // sites have a server too but aren't counted here.
    ASSERT_EQ(publication.nginx_sites.size(), 2u);
    const NginxSite& shop = publication.nginx_sites[0];
    EXPECT_EQ(shop.root, "/projects/shop");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(shop.pool_ports, (std::vector<std::uint16_t>{9100, 9101}));
    // This path is the one handed in for the pool, while the request log is built from the web
    // folder and the site's name: "/web" and "shop" give "/web/logs/sites/shop.log".
    EXPECT_EQ(shop.idle_log, "/web/logs/php-8.2.access.log");
    EXPECT_EQ(shop.request_log, "/web/logs/sites/shop.log");
    EXPECT_FALSE(shop.certificate);
    const NginxSite& docs = publication.nginx_sites[1];
    EXPECT_TRUE(docs.pool_ports.empty());
    EXPECT_EQ(docs.certificate, (CertificateFiles{"/certs/docs.pem", "/certs/docs.key"}));

    // Stops the test here if there is no shared server, since the next lines read through the
    // optional.
    ASSERT_TRUE(publication.shared);
    EXPECT_EQ(publication.shared->www_folder, "/projects/_shared");
    EXPECT_EQ(publication.shared->list_script, "/web/shared/shared-sites-list.php");
    EXPECT_EQ(publication.shared->request_log, "/web/logs/sites/_shared.log");
    EXPECT_EQ(publication.shared->pool_ports, (std::vector<std::uint16_t>{9100, 9101}));
    // Without localhost's certificate the shared server stays on http, even though "docs" has one.
    EXPECT_FALSE(publication.shared->tls);
    // A registered project nginx doesn't serve keeps its name from the folders' addresses.
    EXPECT_EQ(publication.shared->names_not_served, (std::vector<std::string>{"held"}));
}

TEST(SitePublicationTest, PhpMyAdminIsServedWithItsSignOnScriptUnlessItsFilesOrPoolFail)
{
    // The plan calls phpMyAdmin served in every row; just the outcomes of its files and its pool
    // differ, and either failure has to override the plan.
    const WebSitePlan plan{{}, {}, with_pool(entry("_phpmyadmin")), "5.2.1", {pool()}, {}, {}};
    const struct {
        const char* name;
        std::map<std::string, std::string> pool_failures;
        std::string files_failure;
        const char* expected;
    } rows[] = {
        {"served", {}, "", "pool php-8.2 over https"},
        {"its settings can't be written",
         {},
         "phpMyAdmin's settings can't be written: the secret store refused",
         "problem: phpMyAdmin's settings can't be written: the secret store refused"},
        {"its pool can't be made", {{"php-8.2", "php-cgi is missing"}}, "", "problem: php-cgi is missing"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const SitePublication publication =
            publish_sites({plan,
                           {},
                           "/web",
                           true,
                           row.pool_failures,
                           {},
                           {{"php-8.2", "/web/logs/php-8.2.access.log"}},
                           {{"_phpmyadmin", CertificateFiles{"/certs/phpmyadmin.pem", "/certs/phpmyadmin.key"}}},
                           std::nullopt,
                           row.files_failure,
                           "/data/phpmyadmin/zephrakon-signon.php",
                           ""});
        // at() works on the const map and throws if the entry is gone, so a missing site fails the
        // test.
        EXPECT_EQ(summary(publication.sites.at("_phpmyadmin")), row.expected);
        // Checked before the split below, because the version has to be shown for a failed
        // phpMyAdmin as well.
        EXPECT_EQ(publication.sites.at("_phpmyadmin").version, "5.2.1");
        // rfind() from position 0 can match at the start alone, so this asks whether the text
        // begins with "problem". Such a row must have no server, and moving on to the next row
        // avoids reading the empty optional.
        if (std::string(row.expected).rfind("problem", 0) == 0) {
            EXPECT_FALSE(publication.phpmyadmin);
            continue;
        }
        ASSERT_TRUE(publication.phpmyadmin);
        EXPECT_EQ(publication.phpmyadmin->root, "/projects/_phpmyadmin");
        EXPECT_EQ(publication.phpmyadmin->signon_script, "/data/phpmyadmin/zephrakon-signon.php");
        EXPECT_EQ(publication.phpmyadmin->pool_ports, (std::vector<std::uint16_t>{9100, 9101}));
        EXPECT_EQ(publication.phpmyadmin->idle_log, "/web/logs/php-8.2.access.log");
        // The certificate is found under the entry's name with its underscore, "_phpmyadmin",
        // though the address has none.
        EXPECT_EQ(publication.phpmyadmin->certificate,
                  (CertificateFiles{"/certs/phpmyadmin.pem", "/certs/phpmyadmin.key"}));
    }
}

TEST(SitePublicationTest, PhpMyAdminShowsItsVersionAndATakenName)
{
    // The entry is a problem in both rounds, so name_taken has to come from the list of projects
    // and can't be read off the state.
    WebSiteEntry problem = entry("_phpmyadmin", WebSiteState::problem);
    problem.problem = "taken";
    const WebSitePlan plan{{}, {}, problem, "5.2.1", {}, {}, {}};
    for (const bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "a project is named phpmyadmin" : "no project is");
        std::vector<Project> projects = {{"shop", "/projects/shop", true, false, {}, {}}};
        if (taken)
            projects.push_back({"phpmyadmin", "/projects/phpmyadmin", false, false, {}, {}});
        const SitePublication publication =
            publish_sites({plan, projects, "/web", true, {}, {}, {}, {}, {}, "", "", ""});
        const ServedSite& site = publication.sites.at("_phpmyadmin");
        EXPECT_EQ(site.version, "5.2.1");
        EXPECT_EQ(site.name_taken, taken);
    }
}

TEST(SitePublicationTest, AddressesFollowThePortsAndTheScheme)
{
    // The sites are told apart by their map keys, as no name is set in them. Fields not set keep
    // their defaults, so "docs" is on http.
    std::map<std::string, ServedSite> sites;
    sites["shop"].has_server = true;
    sites["shop"].https = true;
    sites["docs"].has_server = true;
    sites["_shared"].has_server = true;
    sites["_phpmyadmin"].has_server = true;
    sites["_phpmyadmin"].https = true;
    sites["broken"].state = WebSiteState::problem;
    // The first port is for http and the second for https: "shop" gets 8443 and "docs" gets 8080.
    give_addresses(sites, WebPorts{8080, 8443, true});
    EXPECT_EQ(sites["shop"].url, "https://shop.localhost:8443");
    EXPECT_EQ(sites["docs"].url, "http://docs.localhost:8080");
    // The two reserved names don't become host names as they stand: "_shared" is plain localhost,
    // and "_phpmyadmin" loses its underscore.
    EXPECT_EQ(sites["_shared"].url, "http://localhost:8080");
    EXPECT_EQ(sites["_phpmyadmin"].url, "https://phpmyadmin.localhost:8443");
    // A site without a server gets no address.
    EXPECT_EQ(sites["broken"].url, "");
    // The second call works on the same map, so it has to replace the addresses of the first. 80
    // and 443 are the default ports of their schemes and are left out of the address.
    give_addresses(sites, WebPorts{80, 443, false});
    EXPECT_EQ(sites["shop"].url, "https://shop.localhost");
    EXPECT_EQ(sites["docs"].url, "http://docs.localhost");
}

}  // namespace
}  // namespace zephrakon::service
