// The programs of a build lie side by side in its bin folder: the built zeph starts the built
// service and places the built shim, with nothing copied first.
#include <functional>

#include <gtest/gtest.h>

#include "core/processes/child_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"
#include "tests/support/zeph_run.h"

namespace zephrakon::cli {
namespace {

namespace fs = std::filesystem;

TEST(BuildPrograms, ZephAddStartsTheServiceAndShimsInstallPlacesTheShims)
{
    test::TempFolder temp;
    fs::create_directories(temp / "scratch");
    fs::create_directories(temp / "home");
    const fs::path project = temp.write("shop/index.php", "<?php echo 1;\n").parent_path();
    const std::vector<std::pair<std::string, std::string>> environment = {
        {"ZEPHRAKON_INSTANCE", test::unique_instance_value("build-bin")},
        {"ZEPHRAKON_DATA_DIR", (temp / "data").string()},
        {"HOME", (temp / "home").string()}};
    auto zeph = [&](const std::string& words) {
        return test::run_zeph(temp / "scratch", temp.path(), words, environment);
    };
    // The service the test starts stops with it, whatever failed.
    struct StopAtEnd {
        std::function<void()> stop;
        ~StopAtEnd() { stop(); }
    } stop_at_end{[&] { (void)zeph("service stop"); }};

    auto added = zeph("add " + core::shell_quote(project.string()));
    EXPECT_EQ(added.code, 0u) << added.err;
    EXPECT_TRUE(added.out.starts_with("Added shop (" + project.string() + ").\n")) << added.out;
    auto status = zeph("status");
    EXPECT_EQ(status.code, 0u) << status.out << status.err;

    auto shims = zeph("shims install");
    EXPECT_EQ(shims.code, 0u) << shims.err;
    EXPECT_TRUE(shims.out.starts_with("Shims for php, node, npm, npx, composer, python and pip are in " +
                                      (temp / "data/shims").string() + "\n"))
        << shims.out;
    EXPECT_TRUE(fs::is_regular_file(temp / "data/shims/php"));
}

}  // namespace
}  // namespace zephrakon::cli
