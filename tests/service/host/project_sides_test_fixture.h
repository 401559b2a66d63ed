#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "service/host/database_changes.h"
#include "service/host/service.h"
#include "service/host/web_holds.h"
#include "service/host/web_sites.h"
#include "service/host/wiring/registry_wiring.h"
#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::service {

// A service with a registry in a temporary data folder and a web front and database side that note
// each call, for the tests of what a project change asks of the other sides.
class ProjectSidesTest : public ::testing::Test {
protected:
    ProjectSidesTest()
    {
        std::filesystem::create_directories(temp_ / "data");
        std::filesystem::create_directories(temp_ / "home");
        environment_.set("HOME", (temp_ / "home").string());
        environment_.unset("XDG_DATA_HOME");
        make_registry(service_, temp_ / "data");
        service_.web_sites = std::make_unique<Web>(*this);
        service_.database_changes = std::make_unique<Databases>(*this);
    }

    // The web front answers with a site for every name in `sites_` and counts its reloads.
    class Web final : public WebSites {
    public:
        explicit Web(ProjectSidesTest& test)
            : test_(test)
        {
        }
        WebStatus reload() override
        {
            ++test_.reloads_;
            return status();
        }
        WebStatus status() override
        {
            WebStatus status;
            for (const auto& name : test_.sites_) {
                WebSiteStatus& site = status.sites[name];
                site.address = "https://" + name + ".localhost";
                site.state = WebSiteState::problem;
                site.pool = "8.4";
            }
            return status;
        }

    private:
        ProjectSidesTest& test_;
    };

    // Notes each name held off the web.
    class Holds final : public WebHolds {
    public:
        explicit Holds(ProjectSidesTest& test)
            : test_(test)
        {
        }
        NameHold hold_name(const std::string& name) override
        {
            test_.held_.push_back(name);
            return NameHold(nullptr, name);
        }

    private:
        ProjectSidesTest& test_;
    };

    // Counts its reconciles and drops what it is given, unless `drop_refusal_` says it can't.
    class Databases final : public DatabaseChanges {
    public:
        explicit Databases(ProjectSidesTest& test)
            : test_(test)
        {
        }
        void reconcile() override { ++test_.reconciles_; }
        base::Result<bool> drop(const core::Project& project) override
        {
            if (!test_.drop_refusal_.code.empty())
                return test_.drop_refusal_;
            test_.dropped_.push_back(project.name);
            return true;
        }

    private:
        ProjectSidesTest& test_;
    };

    // A project folder `name` under the temporary folder, made when it isn't there.
    std::filesystem::path folder(const std::string& name)
    {
        const auto path = temp_ / "sites" / name;
        std::filesystem::create_directories(path);
        return path;
    }

    zephrakon::test::TempFolder temp_;
    zephrakon::test::EnvironmentGuard environment_;
    Service service_;
    std::vector<std::string> sites_;  // the web front's sites
    int reloads_ = 0;
    int reconciles_ = 0;
    std::vector<std::string> held_;
    std::vector<std::string> dropped_;
    base::Refusal drop_refusal_;  // what the database side answers when it can't drop
};

}  // namespace zephrakon::service
