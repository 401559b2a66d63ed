/*
 * Checks the order in which a Service destroys the services it owns, from two sides. The first
 * test fills a record with fakes whose destructors append a name to a shared list, then compares
 * that list with the expected order. The second needs no objects: it treats the value of each
 * OwnedService enumerator as its place in the release order and checks that a user comes before
 * what it uses. Together they tie the order that really happens to the reasons for it.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "service/host/service.h"

namespace zephrakon::service {
namespace {

using Released = std::vector<std::string>;

// Each fake notes its name as the record lets it go.
class NotedWebSites final : public WebSites {
public:
    // Only a reference is kept, so the list must outlive the fake, whose destructor still writes
    // to it.
    explicit NotedWebSites(Released& released)
        : released_(released)
    {
    }
    // A destructor can be marked override only when the base's is virtual, so deleting the fake
    // through a WebSites pointer still reaches this body.
    ~NotedWebSites() override { released_.push_back("web_sites"); }
    WebStatus reload() override { return {}; }
    WebStatus status() override { return {}; }

private:
    Released& released_;
};

class NotedWebHolds final : public WebHolds {
public:
    explicit NotedWebHolds(Released& released)
        : released_(released)
    {
    }
    ~NotedWebHolds() override { released_.push_back("web_holds"); }
    // The null pointer keeps the hold from pointing back at this fake.
    NameHold hold_name(const std::string& name) override { return NameHold(nullptr, name); }

private:
    Released& released_;
};

class NotedDatabaseChanges final : public DatabaseChanges {
public:
    explicit NotedDatabaseChanges(Released& released)
        : released_(released)
    {
    }
    ~NotedDatabaseChanges() override { released_.push_back("database_changes"); }
    void reconcile() override { }
    base::Result<bool> drop(const core::Project&) override { return false; }

private:
    Released& released_;
};

class NotedDatabaseHolds final : public DatabaseHolds {
public:
    explicit NotedDatabaseHolds(Released& released)
        : released_(released)
    {
    }
    ~NotedDatabaseHolds() override { released_.push_back("database_holds"); }
    ProjectHold hold(const std::string& name, HoldReason) override { return ProjectHold(nullptr, name); }

private:
    Released& released_;
};

// The record lets its services go in the release order, whatever order they are declared or set in.
TEST(ServiceRelease, TheRecordReleasesItsServicesInTheReleaseOrder)
{
    // Declared outside the inner block, so that it is still alive when the record's end makes the
    // fakes write to it.
    Released released;
    {
        Service service;
        // The setting order here is neither the expected order nor its reverse: web_sites is set
        // first and goes last, while database_holds is set second and goes first. A record that
        // simply followed the assignments, forwards or backwards, would fail.
        service.web_sites = std::make_unique<NotedWebSites>(released);
        service.database_holds = std::make_unique<NotedDatabaseHolds>(released);
        service.web_holds = std::make_unique<NotedWebHolds>(released);
        service.database_changes = std::make_unique<NotedDatabaseChanges>(released);
    }
    // The record is already gone here. Comparing whole lists also shows that each fake was
    // destroyed exactly once.
    EXPECT_EQ(released, (Released{"database_holds", "database_changes", "web_holds", "web_sites"}));
}

// A lower number means an earlier release.
std::size_t position(OwnedService owned)
{
    return static_cast<std::size_t>(owned);
}

// What each service reaches while it lives, so it must go first.
TEST(ServiceRelease, EachServiceGoesBeforeWhatItReaches)
{
    using enum OwnedService;
    // Each row is one dependency, and rows chain: templates go before databases, databases before
    // secrets. A service that starts to use another one needs a row here, or a later change of the
    // enumerators could destroy the used one first without failing this test.
    const struct {
        const char* name;
        OwnedService first;
        OwnedService then;
    } rows[] = {
        {"the templates' jobs install runtimes", templates, runtimes},
        {"the templates' jobs add projects", templates, projects},
        {"the templates' jobs make databases", templates, databases},
        {"the backups' hooks reach the database side", backups, databases},
        {"the backups' hooks hold projects off the databases", backups, database_holds},
        {"the backups' hooks change projects", backups, projects},
        {"the backups' hooks reload the web front", backups, web_sites},
        {"the database holds reach the servers", database_holds, databases},
        {"the database changes reach the servers", database_changes, databases},
        {"phpMyAdmin reads the servers", phpmyadmin, databases},
        {"phpMyAdmin reads the secrets", phpmyadmin, secrets},
        {"the servers read the secrets", databases, secrets},
        {"the web holds reach the web front", web_holds, web},
        {"the web sites reach the web front", web_sites, web},
        {"the web settings change the web front", web_settings, web},
        {"Apache's settings change the web front", apache_settings, web},
        {"the web front reads the installed runtimes", web, installed_runtimes},
        {"the registry holds the config store", projects, config},
        {"the PHP settings hold the config store", php_settings, config},
        {"the MariaDB settings hold the config store", mariadb_settings, config},
        {"the shared sites hold the config store", shared_sites, config},
        {"the projects folder holds the config store", projects_folder, config},
        {"the runtime defaults hold the config store", runtime_defaults, config},
        {"the updates use the runtime service", updates, runtimes},
        {"the servers' children are in the ledger", databases, process_groups},
        {"the web front's children are in the ledger", web, process_groups},
        {"the runtime jobs' children are in the ledger", runtimes, process_groups},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows fix only who goes before whom, not that the two are neighbours. An expectation
        // rather than an assert, so one run reports every broken row.
        EXPECT_LT(position(row.first), position(row.then));
    }
    // The last of n enumerators counted from 0 has position n - 1. An enumerator added after
    // process_groups would break this, and its service would outlive the ledger in which the
    // servers, the web front and the runtime jobs have their children.
    EXPECT_EQ(position(process_groups) + 1, OwnedServices) << "the ledger goes last";
}

}  // namespace
}  // namespace zephrakon::service
