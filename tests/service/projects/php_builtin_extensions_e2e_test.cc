// The PHP settings view of Debian's php8.2: what its php has compiled in (openssl and sodium
// there) is on and not missing, though the build has no extension file for it.
#include <algorithm>

#include <gtest/gtest.h>

#include "core/encodings/text_paths.h"
#include "service/projects/php_settings_service.h"
#include "tests/support/debian_runtimes.h"
#include "tests/support/environment_guard.h"
#include "tests/support/missing_package.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

TEST(PhpBuiltinExtensionsE2eTest, CompiledInExtensionsAreOnAndNotMissing)
{
    const std::string version = test::debian_php_version();
    if (version.empty())
        FAIL() << test::missing_package("php8.2-cli");
    test::TempFolder home;
    test::TempFolder data;
    test::EnvironmentGuard environment;
    environment.set("HOME", path_to_utf8(home.path()));
    (void)test::make_debian_php_runtime(data / "runtimes");
    // openssl is switched off in the settings: compiled in, it can't be.
    data.write("config.json", R"({"php": {"8.2": {"extensions": {"openssl": false}}}})");
    ConfigStore config(data.path());
    PhpSettingsService service(config);
    for (int view_number = 0; view_number < 2; ++view_number) {  // probed, then from the cache
        SCOPED_TRACE(view_number == 0 ? "probed" : "cached");
        base::Refusal refusal;
        const auto view = test::kept(service.view("8.2"), refusal);
        ASSERT_TRUE(view) << refusal.message;
        for (const char* name : {"openssl", "sodium"}) {
            SCOPED_TRACE(name);
            const auto entry = std::find_if(view->extensions.begin(), view->extensions.end(),
                                            [&](const PhpExtensionEntry& e) { return e.name == name; });
            ASSERT_NE(entry, view->extensions.end());
            EXPECT_EQ(*entry, (PhpExtensionEntry{name, true, true, false}));
        }
        for (const PhpExtensionEntry& entry : view->extensions)  // compiled in, so never offered as a switch
            EXPECT_TRUE(entry.name != "core" && entry.name != "standard" && entry.name != "zlib") << entry.name;
    }
    EXPECT_TRUE(service.probes().failed.empty());
}

}  // namespace
}  // namespace zephrakon::service
