/*
 * Lets a real Apache judge a generated configuration through its -t option, which checks the
 * syntax and exits without serving. The runtime and the web folder are made in a temporary folder
 * first, since the spec takes its module list and its paths from them. The written text still
 * holds a port placeholder, which is filled in before the file is saved and handed to httpd.
 */
#include <gtest/gtest.h>

#include "core/apache/apache_conf.h"
#include "core/apache/apache_modules.h"
#include "core/apache/custom_conf_check.h"
#include "core/apache/custom_conf_file.h"
#include "core/settings/app_config.h"
#include "tests/support/debian_apache.h"
#include "tests/support/missing_package.h"
#include "tests/support/program_run.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

std::string replace_ports(std::string text)
{
    for (std::size_t at = text.find("{port}"); at != std::string::npos; at = text.find("{port}", at))
        text.replace(at, 6, "65000");
    return text;
}

// Debian's own Apache accepts what the writer makes: every module of the plan, the virtual hosts,
// the shared sites and checked custom lines.
TEST(ApacheConfSyntax, DebiansApacheAcceptsTheConfiguration)
{
    if (test::debian_apache_version().empty())
        FAIL() << test::missing_package("apache2-bin");
    test::TempFolder data;
    const std::filesystem::path install = test::make_debian_apache_runtime(data / "runtimes");
    const std::filesystem::path root = apache_root(install);
    const std::filesystem::path web = data / "web";
    // run-65000 has to match the number replace_ports puts in, as the configuration names a run
    // folder by its port.
    for (const char* folder : {"logs", "apache/empty", "apache/run-65000", "site", "www"})
        std::filesystem::create_directories(web / folder);

    ApacheSpec spec;
    spec.server_root = root;
    spec.modules_folder = root / "modules";
    spec.web_folder = web;
    const std::vector<std::string> available = list_apache_modules(spec.modules_folder);
    // Only modules whose files were found are offered to the plan, so the scan of modules_folder
    // must come first.
    spec.modules = plan_apache_modules({{"proxy_balancer", true}, {"status", true}}, [&](const std::string& name) {
                       return std::find(available.begin(), available.end(), name) != available.end();
                   }).modules;
    // The plan drops the MPM when its file isn't found, so this also shows that the scan worked.
    ASSERT_EQ(spec.modules.front(), "mpm_event");
    // Three workers make the writer produce a chain of conditions, which Apache then has to parse;
    // the shared sites below have a single one.
    spec.vhosts.push_back({"alpha", web / "site", {9100, 9101, 9102}, true});
    spec.shared = ApacheSharedSites{web / "www", {9103}, false};
    spec.custom_lines = check_custom_conf("<IfModule headers_module>\n  Header set X-From \"custom\"\n</IfModule>\n"
                                          "ProxyPass /api http://example.com/\n",
                                          web / "logs")
                            .text;
    spec.custom_source = "/data/apache/custom.conf";
    std::string error;
    const std::optional<std::string> text = test::kept(write_apache_conf(spec), error);
    ASSERT_TRUE(text) << error;
    const std::filesystem::path conf = data.write("web/apache/httpd-test.conf", replace_ports(*text));

    // The server root and the file are both passed explicitly, so the system's own configuration
    // isn't the one checked.
    const test::ProgramRun run =
        test::run_program(root / "bin/httpd", {"-t", "-d", root.string(), "-f", conf.string()}, {});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
}

}  // namespace
}  // namespace zephrakon::core
