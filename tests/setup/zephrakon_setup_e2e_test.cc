/*
 * Runs the built zephrakon-setup program on packages made on the spot and checks its exit codes,
 * its messages and the files it leaves in a temporary home. The fixture points HOME there before a
 * program starts, package() builds an installer from two small shell scripts, and setup() runs the
 * program with the given arguments. The last test loads the setup's shared library instead and
 * calls two of its functions with incomplete records.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/installer/package_builder.h"
#include "platform/installer/product_record.h"
#include "platform/libraries/shared_library.h"
#include "setup/setup_binding.h"
#include "tests/support/environment_guard.h"
#include "tests/support/program_run.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::setup {
namespace {

const std::filesystem::path SetupProgram = ZEPHRAKON_BUILD_DIR "/bin/zephrakon-setup";

class ZephrakonSetup : public ::testing::Test {
protected:
    // Both files hold the same script, which ends by echoing the version, so the text of an
    // installed file tells which version is in place. The product code is derived from the upgrade
    // code and the version. A failed build is recorded as a test failure, but the path is still
    // returned and the caller goes on.
    std::filesystem::path package(const std::string& version, const std::string& upgrade_code = ZEPHRAKON_UPGRADE_CODE)
    {
        std::vector<platform::PackageSource> files;
        for (const char* name : {"zeph", "Zephrakon"}) {
            // zeph notes how the setup called it and says the service runs.
            const auto source = temp_.write("source-" + version + "/" + name,
                                            "#!/bin/sh\necho \"$@\" >> \"$HOME/zeph-calls\"\necho " + version + "\n");
            ::chmod(source.c_str(), 0755);
            files.push_back({name, source});
        }
        const auto output = temp_ / ("Zephrakon-" + version + "-x64.zpk");
        std::string error;
        EXPECT_TRUE(
            test::kept(platform::build_package(
                           {platform::product_code_for(upgrade_code, version), upgrade_code, version}, files, output),
                       error))
            << error;
        return output;
    }

    ZephrakonSetup()
    {
        // The programs inherit these: the setup must not touch the real home.
        environment_.set("HOME", (temp_ / "home").string());
        // By the XDG rules these variables, when set, take the place of the default folders under
        // HOME. Left as inherited, they could lead the programs out of the temporary home.
        environment_.unset("XDG_DATA_HOME");
        environment_.unset("XDG_CONFIG_HOME");
        environment_.unset("XDG_CACHE_HOME");
        environment_.unset("XDG_RUNTIME_DIR");
        // With a display, --remove shows its window and waits for the user.
        environment_.unset("DISPLAY");
        environment_.unset("WAYLAND_DISPLAY");
    }

    test::ProgramRun setup(const std::vector<std::string>& args) { return test::run_program(SetupProgram, args, {}); }

    std::filesystem::path installed(const char* name) const { return temp_ / "home/.local/lib/zephrakon" / name; }

    // Members are destroyed in reverse order, so environment_ goes before the folder that its HOME
    // value points into.
    test::TempFolder temp_;
    test::EnvironmentGuard environment_;
};

TEST_F(ZephrakonSetup, InstallsQuietlyUpdatesAndRefusesADowngrade)
{
    // The constructor only names this folder in HOME; each test that runs the program creates it
    // first.
    std::filesystem::create_directories(temp_ / "home");
    const auto first = package("0.1.0");
    const auto second = package("0.2.0");
    ASSERT_EQ(setup({"--quiet", first.string()}).exit_code, 0);
    EXPECT_EQ(test::read_text(installed("zeph")), "#!/bin/sh\necho \"$@\" >> \"$HOME/zeph-calls\"\necho 0.1.0\n");
    EXPECT_TRUE(std::filesystem::is_symlink(temp_ / "home/.local/bin/zeph"));
    EXPECT_TRUE(std::filesystem::exists(temp_ / "home/.local/share/applications/zephrakon.desktop"));
    EXPECT_NE(test::read_text(temp_ / "home/.config/zephrakon/setup.json").find("\"accepted_licence\": \""),
              std::string::npos);

    // No zeph was installed before the first run, so none was called and the script's call log
    // doesn't exist. The exact comparison after the update therefore covers the update's calls
    // alone.
    EXPECT_FALSE(std::filesystem::exists(temp_ / "home/zeph-calls"));
    ASSERT_EQ(setup({"--quiet", "--log", (temp_ / "setup.log").string(), second.string()}).exit_code, 0);
    // The installed zeph was asked whether the service runs and, as it said so, to stop it.
    EXPECT_EQ(test::read_text(temp_ / "home/zeph-calls"), "status\nservice stop\n");
    EXPECT_EQ(test::read_text(installed("zeph")), "#!/bin/sh\necho \"$@\" >> \"$HOME/zeph-calls\"\necho 0.2.0\n");
    EXPECT_NE(test::read_text(temp_ / "setup.log").find("Action: InstallFiles\n"), std::string::npos);

    const auto downgrade = setup({"--quiet", first.string()});
    // A process's exit status keeps only the low eight bits, so the expected code is taken modulo
    // 256: 1638 arrives as 102.
    EXPECT_EQ(downgrade.exit_code, 1638 % 256);
    EXPECT_EQ(downgrade.err,
              "zephrakon-setup: A newer Zephrakon is installed. Zephrakon 0.2.0 is already installed, "
              "which is newer than this setup (0.1.0). To go back to 0.1.0, remove Zephrakon first "
              "(zephrakon-setup --remove).\n");
    // The refused downgrade must leave the newer files as they were, so the script still echoes
    // 0.2.0.
    EXPECT_EQ(test::read_text(installed("zeph")), "#!/bin/sh\necho \"$@\" >> \"$HOME/zeph-calls\"\necho 0.2.0\n");

    // The scripts append to this log. Without deleting it, the calls made by the update would
    // stand before those of the removal.
    std::filesystem::remove(temp_ / "home/zeph-calls");
    ASSERT_EQ(setup({"--remove"}).exit_code, 0);
    EXPECT_EQ(test::read_text(temp_ / "home/zeph-calls"), "status\nservice stop\n");
    EXPECT_FALSE(std::filesystem::exists(installed("zeph")));
    EXPECT_FALSE(std::filesystem::is_symlink(temp_ / "home/.local/bin/zeph"));
    EXPECT_FALSE(std::filesystem::exists(temp_ / "home/.local/share/applications/zephrakon.desktop"));
    // Installing again asks for the licence anew.
    EXPECT_FALSE(std::filesystem::exists(temp_ / "home/.config/zephrakon/setup.json"));
    // A second removal finds nothing installed and must say so with its own code, 1605, which
    // arrives as 69.
    EXPECT_EQ(setup({"--remove"}).exit_code, 1605 % 256);
}

TEST_F(ZephrakonSetup, WithoutADisplayOnlyAQuietSetupInstalls)
{
    std::filesystem::create_directories(temp_ / "home");
    // The constructor has cleared both already; they are repeated here because the outcome of this
    // test depends on them.
    environment_.unset("DISPLAY");
    environment_.unset("WAYLAND_DISPLAY");
    const auto run = setup({package("0.1.0").string()});
    EXPECT_EQ(run.exit_code, 1603 % 256);
    EXPECT_NE(run.err.find("zephrakon-setup: the setup window can't open ("), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("run it with --quiet"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(installed("zeph")));
}

TEST_F(ZephrakonSetup, RefusesAPackageOfAnotherLineOrNoPackageAtAll)
{
    std::filesystem::create_directories(temp_ / "home");
    const auto other = package("0.1.0", "{00000000-0000-0000-0000-000000000001}");
    temp_.write("not-a-package.zpk", "text");
    // Three different causes must give the same code and message: a well-formed package with
    // another upgrade code, a text file under a package's name, and a path where nothing exists.
    for (const auto& path : {other, temp_ / "not-a-package.zpk", temp_ / "missing.zpk"}) {
        SCOPED_TRACE(path.string());
        const auto run = setup({"--quiet", path.string()});
        EXPECT_EQ(run.exit_code, 1620 % 256);
        EXPECT_EQ(run.err,
                  "zephrakon-setup: This setup is damaged. The Zephrakon installer inside it can't be read. "
                  "Download Zephrakon again from zephrakon.dev.\n");
    }
    EXPECT_FALSE(std::filesystem::exists(installed("zeph")));
    // is_empty throws when the path doesn't exist, so this asks for two things: the cache folder
    // was created, and nothing was left in it after the refusals.
    EXPECT_TRUE(std::filesystem::is_empty(temp_ / "home/.cache"));
}

TEST(SetupLibrary, RefusesShortOrEmptyRecords)
{
    auto library = platform::SharedLibrary::open(ZEPHRAKON_BUILD_DIR "/bin/libzephrakon-setup.so");
    ASSERT_TRUE(library) << library.error();
    // decltype takes the function's type from the header without using the function itself, so the
    // test needs no link to the library; the address comes from the symbol lookup.
    const auto run = reinterpret_cast<decltype(&zephrakon_setup_run)>(library->symbol("zephrakon_setup_run"));
    const auto remove =
        reinterpret_cast<decltype(&zephrakon_remove_program)>(library->symbol("zephrakon_remove_program"));
    ASSERT_TRUE(run && remove);
    // This is the mangled name of the C++ function run_setup(const SetupRequest&). It must not be
    // found, which keeps that function out of the library's exported names.
    EXPECT_EQ(library->symbol("_ZN9zephrakon5setup9run_setupERKNS0_12SetupRequestE"), nullptr);
    ZephrakonSetupRunArgs args{};
    // Each call has one thing wrong. Here the size is one byte short of 32 while the package is
    // set; afterwards the size is right and the package is null.
    args.size = 31;
    args.package = "x.zpk";
    EXPECT_EQ(run(nullptr), 87u);
    EXPECT_EQ(run(&args), 87u);
    args.size = 32;
    args.package = nullptr;
    EXPECT_EQ(run(&args), 87u);
    ZephrakonRemoveProgramArgs removal{};
    // The same pair of checks for the removal record: 63 is one byte short with a product code
    // set, then 64 comes with a null code.
    removal.size = 63;
    removal.product_code = "{00000000-0000-0000-0000-000000000001}";
    EXPECT_EQ(remove(&removal), 87u);
    removal.size = 64;
    removal.product_code = nullptr;
    EXPECT_EQ(remove(&removal), 87u);
}

}  // namespace
}  // namespace zephrakon::setup
