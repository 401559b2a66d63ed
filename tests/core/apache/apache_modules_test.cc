/*
 * Checks how Apache modules are sorted into kinds, found on disk and turned into a load plan, and
 * how the server root and httpd are located in an install. The plan takes the user's switches and
 * a function that tells whether a module is installed, so most tests need no files. Order matters
 * in the results: a module must come after the ones it depends on.
 */
#include "core/apache/apache_modules.h"

#include <set>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

using Names = std::vector<std::string>;

// The expected load order, compared element by element. Dependencies stand before the modules that
// use them, such as authn_core before auth_basic and proxy before proxy_fcgi.
const Names DefaultApacheModules = {
    "authz_core", "authz_host", "authz_user", "authn_core", "authn_file", "auth_basic", "access_compat", "log_config",
    "mime",       "dir",        "alias",      "rewrite",    "env",        "setenvif",   "headers",       "expires",
    "filter",     "deflate",    "version",    "proxy",      "proxy_fcgi", "vhost_alias"};

// Stands for an Apache that has every module.
auto has_all = [](const std::string&) { return true; };

// A reason is given for needed and off modules; for default and optional ones it stays empty. A
// name the tables don't know is optional with no dependencies, and so is a known name in other
// capitals, as Proxy_FCGI shows.
TEST(ApacheModules, ClassifiesByTheTables)
{
    const struct {
        const char* name;
        std::string module;
        std::string kind;
        std::string why;
        Names needs;
    } rows[] = {
        {"needed", "proxy_fcgi", "needed", "fcgi", {}},
        {"the MPM is needed on Linux", "mpm_event", "needed", "mpm", {}},
        {"off", "ssl", "off", "https", {}},
        {"off with dependencies", "lbmethod_heartbeat", "off", "network", {"proxy_balancer", "heartmonitor"}},
        {"default with a dependency", "auth_basic", "default", "", {"authn_core"}},
        {"optional with three", "auth_form", "optional", "", {"authn_core", "session", "request"}},
        {"unknown name", "cgi", "optional", "", {}},
        {"names compare exactly", "Proxy_FCGI", "optional", "", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ApacheModuleInfo info = classify_apache_module(row.module);
        EXPECT_EQ(apache_module_kind_name(info.kind), row.kind);
        EXPECT_EQ(info.why, row.why);
        EXPECT_EQ(info.needs, row.needs);
    }
}

TEST(ApacheModules, PlanWithEveryModuleIsTheMpmThenTheDefaults)
{
    const ApacheModulePlan plan = plan_apache_modules({}, has_all);
    Names expected = {"mpm_event"};
    expected.insert(expected.end(), DefaultApacheModules.begin(), DefaultApacheModules.end());
    EXPECT_EQ(plan.modules, expected);
    EXPECT_TRUE(plan.needed_by.empty());
    EXPECT_TRUE(plan.missing.empty());
    EXPECT_EQ(apache_fixed_modules(), expected);
}

// Switching a module off doesn't win over modules that still load and depend on it. authn_core
// keeps its place before them, and needed_by records who kept it.
TEST(ApacheModules, SwitchedOffDependencyStillLoadsForTheModulesThatNeedIt)
{
    const ApacheModulePlan plan = plan_apache_modules({{"authn_core", false}}, has_all);
    const auto core = std::find(plan.modules.begin(), plan.modules.end(), "authn_core");
    // Both checks are fatal and in this order: core + 1 is valid only if core was found, and may
    // be read only if it isn't the end.
    ASSERT_NE(core, plan.modules.end());
    ASSERT_NE(core + 1, plan.modules.end());
    EXPECT_EQ(*(core + 1), "authn_file");
    EXPECT_EQ(plan.needed_by.at("authn_core"), (Names{"authn_file", "auth_basic"}));
}

// proxy_balancer and its lbmethod_byrequests depend on each other, so following dependencies
// without remembering the visited ones would never end. Each must appear once, with the balancer
// after what it asked for.
TEST(ApacheModules, MutualDependencyEndsWithoutALoop)
{
    const ApacheModulePlan plan = plan_apache_modules({{"proxy_balancer", true}}, has_all);
    // Modules beyond the defaults are appended, so the last three are what this switch added.
    const Names tail(plan.modules.end() - 3, plan.modules.end());
    EXPECT_EQ(tail, (Names{"slotmem_shm", "lbmethod_byrequests", "proxy_balancer"}));
    EXPECT_EQ(plan.needed_by.at("slotmem_shm"), Names{"proxy_balancer"});
    EXPECT_EQ(plan.needed_by.at("lbmethod_byrequests"), Names{"proxy_balancer"});
    EXPECT_TRUE(plan.missing.empty());
}

TEST(ApacheModules, WhatCantLoad)
{
    // session alone doesn't help auth_form, which also needs authn_core and request. It isn't
    // loaded either, as nothing that loads asks for it.
    const std::set<std::string> have = {"authz_host", "rewrite", "session"};
    const auto installed = [&have](const std::string& name) { return have.count(name) != 0; };
    const ApacheModulePlan plan =
        plan_apache_modules({{"auth_form", true}, {"ssl", true}, {"expires", true}, {"status", true}}, installed);
    // Needed modules are planned whatever the scan says, but the MPM, which a build may compile in.
    EXPECT_EQ(plan.modules,
              (Names{"authz_core", "authz_host", "mime", "dir", "alias", "rewrite", "setenvif", "proxy", "proxy_fcgi",
                     "vhost_alias"}));
    // A switched-on module that the Apache lacks, or whose dependency it lacks, is missing; a
    // default one that nobody switched on isn't (auth_basic); an off one is never tried.
    EXPECT_EQ(plan.missing, (Names{"auth_form", "expires", "status"}));
}

// Names come back in lower case, sorted and without repeats, so mod_dir.so and mod_dir.SO give one
// dir. A hyphen in the name, an empty name or a file that isn't mod_*.so is passed over, and a
// missing folder gives an empty list, not an error.
TEST(ApacheModules, ListsModuleFilesOfAnyCase)
{
    test::TempFolder folder;
    for (const char* name : {"Mod_Rewrite.SO", "mod_headers.so", "mod_x-y.so", "mod_.so", "httpd.exp", "mod_dir.so"})
        folder.write(std::string("modules/") + name, "");
    folder.write("modules/mod_dir.SO", "");
    EXPECT_EQ(list_apache_modules(folder / "modules"), (Names{"dir", "headers", "rewrite"}));
    EXPECT_TRUE(list_apache_modules(folder / "missing").empty());
}

// The install folder is its own root until it holds Apache24/bin/httpd; then that inner folder is
// the root and the program is looked for there.
TEST(ApacheModules, ServerRootAndProgram)
{
    test::TempFolder install;
    EXPECT_EQ(apache_root(install.path()), install.path());
    EXPECT_FALSE(find_httpd(install.path()));

    install.write("Apache24/bin/httpd", "");
    EXPECT_EQ(apache_root(install.path()), install / "Apache24");
    EXPECT_EQ(find_httpd(install.path()), install / "Apache24/bin/httpd");

    test::TempFolder linked;
    linked.write("real", "");
    std::filesystem::create_directories(linked / "bin");
    // The link leads to an existing regular file and is still not accepted as the program.
    std::filesystem::create_symlink(linked / "real", linked / "bin/httpd");
    EXPECT_FALSE(find_httpd(linked.path()));
}

}  // namespace
}  // namespace zephrakon::core
