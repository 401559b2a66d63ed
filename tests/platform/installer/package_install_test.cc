#include "platform/installer/package_install.h"

#include <stdexcept>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/archive/zip_builder.h"
#include "platform/archive/zip_file.h"
#include "platform/installer/install_places.h"
#include "platform/installer/package_builder.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::platform {
namespace {

constexpr const char* UpgradeCode = "{6A1B39D2-7C55-4E0A-9A63-2F1D7B8E4C10}";

unsigned mode_of(const std::filesystem::path& path)
{
    struct stat facts { };
    return ::lstat(path.c_str(), &facts) == 0 ? facts.st_mode & 07777 : 0;
}

// Every message an install sends, as "action NAME", "data PATH", "error TEXT" or "progress".
struct Transcript {
    std::vector<std::string> lines;
    std::function<int(const InstallerMessage&)> answer;  // the answer to give, continue when unset

    InstallerHandler handler()
    {
        return [this](const InstallerMessage& message) {
            if (message.kind == InstallerMessageKind::action_start)
                lines.push_back("action " + message.text);
            else if (message.kind == InstallerMessageKind::action_data)
                lines.push_back("data " + message.text);
            else if (message.kind == InstallerMessageKind::error)
                lines.push_back("error " + message.text);
            return answer ? answer(message) : InstallerAnswerContinue;
        };
    }
    [[nodiscard]] std::vector<std::string> actions() const
    {
        std::vector<std::string> only;
        for (const auto& line : lines)
            if (line.starts_with("action "))
                only.push_back(line.substr(7));
        return only;
    }
};

class PackageInstall : public ::testing::Test {
protected:
    PackageInstall()
    {
        std::filesystem::create_directory(temp_ / "staging");
        ::chmod((temp_ / "staging").c_str(), 0700);
        places_ =
            InstallPlaces{temp_ / "home/.local/lib/zephrakon", temp_ / "home/.local/bin", temp_ / "data/applications",
                          temp_ / "data/zephrakon-installer/products", temp_ / "staging"};
    }

    // A package of `version` with a zeph, a window program, an icon and a file in a subfolder.
    std::filesystem::path package(const std::string& version)
    {
        const std::string folder = "source-" + version;
        std::vector<PackageSource> files;
        for (const char* name : {"zeph", "Zephrakon", "zephrakon.svg", "share/readme.txt"}) {
            const auto source = temp_.write(folder + "/" + name, std::string(name) + " " + version);
            ::chmod(source.c_str(), std::string(name).starts_with("z") || name[0] == 'Z' ? 0755 : 0644);
            files.push_back({name, source});
        }
        ::chmod((temp_ / folder / "zephrakon.svg").c_str(), 0644);
        const auto output = temp_ / ("Zephrakon-" + version + "-x64.zpk");
        std::string error;
        EXPECT_TRUE(test::kept(
            build_package({product_code_for(UpgradeCode, version), UpgradeCode, version}, files, output), error))
            << error;
        return output;
    }

    [[nodiscard]] std::string installed(const char* name) const
    {
        return test::read_text(places_.install_folder / name);
    }

    // Nothing of a run is left in the staging root or beside the install folder.
    void expect_no_leftovers() const
    {
        EXPECT_TRUE(std::filesystem::is_empty(places_.staging_root));
        for (const auto& entry : std::filesystem::directory_iterator(places_.install_folder.parent_path()))
            EXPECT_EQ(entry.path(), places_.install_folder);
    }

    test::TempFolder temp_;
    InstallPlaces places_;
};

TEST_F(PackageInstall, InstallsFilesLinkDesktopEntryAndRecordThroughTheNamedActions)
{
    Transcript transcript;
    ASSERT_EQ(install_package(package("0.1.0"), places_, transcript.handler()), InstallSucceeded);
    EXPECT_EQ(transcript.actions(),
              (std::vector<std::string>{"InstallValidate", "InstallInitialize", "InstallFiles",
                                        "RemoveExistingProducts", "WriteRegistryValues", "WriteEnvironmentStrings",
                                        "CreateShortcuts", "InstallFinalize"}));
    EXPECT_EQ(installed("zeph"), "zeph 0.1.0");
    EXPECT_EQ(installed("share/readme.txt"), "share/readme.txt 0.1.0");
    EXPECT_EQ(mode_of(places_.install_folder / "zeph"), 0755u);
    EXPECT_EQ(mode_of(places_.install_folder / "share/readme.txt"), 0644u);
    EXPECT_EQ(mode_of(places_.install_folder), 0755u);
    EXPECT_EQ(std::filesystem::read_symlink(places_.bin_folder / "zeph"), places_.install_folder / "zeph");
    const std::string entry = test::read_text(places_.applications_folder / "zephrakon.desktop");
    EXPECT_NE(entry.find("Exec=\"" + (places_.install_folder / "Zephrakon").string() + "\"\n"), std::string::npos);
    EXPECT_NE(entry.find("Icon=" + (places_.install_folder / "zephrakon.svg").string() + "\n"), std::string::npos);
    const auto record = find_related_product(places_.products_folder, UpgradeCode);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->version, "0.1.0");
    EXPECT_EQ(record->product_code, product_code_for(UpgradeCode, "0.1.0"));
    expect_no_leftovers();
}

TEST_F(PackageInstall, AnUpgradeReplacesTheFolderWholeAndTheOldRecord)
{
    ASSERT_EQ(install_package(package("0.1.0"), places_, {}), InstallSucceeded);
    temp_.write("home/.local/lib/zephrakon/left-by-hand", "x");
    ASSERT_EQ(install_package(package("0.2.0"), places_, {}), InstallSucceeded);
    EXPECT_EQ(installed("zeph"), "zeph 0.2.0");
    EXPECT_FALSE(std::filesystem::exists(places_.install_folder / "left-by-hand"));
    EXPECT_FALSE(
        std::filesystem::exists(product_record_path(places_.products_folder, product_code_for(UpgradeCode, "0.1.0"))));
    EXPECT_EQ(find_related_product(places_.products_folder, UpgradeCode)->version, "0.2.0");
    expect_no_leftovers();
}

TEST_F(PackageInstall, ACancelOrFailureMidwayLeavesTheFirstVersionWhole)
{
    struct Row {
        const char* name;
        std::function<int(const InstallerMessage&)> answer;
        std::function<void(const InstallPlaces&)> prepare;
        std::uint32_t result;
    };
    const Row rows[] = {
        {"cancel while unpacking",
         [](const InstallerMessage& message) {
             return message.kind == InstallerMessageKind::action_data && message.text == "Zephrakon"
                 ? InstallerAnswerCancel
                 : InstallerAnswerContinue;
         },
         {},
         InstallCancelled},
        {"cancel after the swap",
         [](const InstallerMessage& message) {
             return message.text == "CreateShortcuts" ? InstallerAnswerCancel : InstallerAnswerContinue;
         },
         {},
         InstallCancelled},
        {"a handler that throws after the swap",
         [](const InstallerMessage& message) -> int {
             if (message.text == "WriteEnvironmentStrings")
                 throw std::runtime_error("the handler broke");
             return InstallerAnswerContinue;
         },
         {},
         InstallFailed},
        {"desktop entry in the way",
         {},
         [](const InstallPlaces& places) {
             std::filesystem::remove(places.applications_folder / "zephrakon.desktop");
             std::filesystem::create_directories(places.applications_folder / "zephrakon.desktop");
         },
         InstallFailed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove_all(temp_ / "home");
        std::filesystem::remove_all(temp_ / "data");
        ASSERT_EQ(install_package(package("0.1.0"), places_, {}), InstallSucceeded);
        if (row.prepare)
            row.prepare(places_);
        Transcript transcript;
        transcript.answer = row.answer;
        EXPECT_EQ(install_package(package("0.2.0"), places_, transcript.handler()), row.result);
        EXPECT_EQ(installed("zeph"), "zeph 0.1.0");
        EXPECT_EQ(installed("share/readme.txt"), "share/readme.txt 0.1.0");
        EXPECT_EQ(std::filesystem::read_symlink(places_.bin_folder / "zeph"), places_.install_folder / "zeph");
        EXPECT_EQ(find_related_product(places_.products_folder, UpgradeCode)->version, "0.1.0");
        EXPECT_FALSE(std::filesystem::exists(
            product_record_path(places_.products_folder, product_code_for(UpgradeCode, "0.2.0"))));
        expect_no_leftovers();
    }
}

TEST_F(PackageInstall, ASecondInstallIntoTheSameFolderWhileOneRunsIsRefused)
{
    ASSERT_EQ(install_package(package("0.1.0"), places_, {}), InstallSucceeded);
    const auto third = package("0.3.0");
    std::optional<std::uint32_t> second_result;
    Transcript second;
    Transcript first;
    first.answer = [&](const InstallerMessage& message) {
        if (message.text == "InstallFiles" && !second_result)
            second_result = install_package(third, places_, second.handler());
        return InstallerAnswerContinue;
    };
    ASSERT_EQ(install_package(package("0.2.0"), places_, first.handler()), InstallSucceeded);
    EXPECT_EQ(second_result, InstallAlreadyRunning);
    EXPECT_EQ(second.lines.back(),
              "error another installation into " + places_.install_folder.string() + " is running");
    EXPECT_EQ(installed("zeph"), "zeph 0.2.0");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(places_.products_folder),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_EQ(find_related_product(places_.products_folder, UpgradeCode)->version, "0.2.0");
    expect_no_leftovers();
}

TEST_F(PackageInstall, APackageChangedAtItsPathAfterTheCheckIsNotWhatGetsInstalled)
{
    const auto first = package("0.1.0");
    const auto second = package("0.2.0");
    Transcript transcript;
    transcript.answer = [&](const InstallerMessage& message) {
        if (message.text == "InstallFiles")
            std::filesystem::copy_file(second, first, std::filesystem::copy_options::overwrite_existing);
        return InstallerAnswerContinue;
    };
    ASSERT_EQ(install_package(first, places_, transcript.handler()), InstallSucceeded);
    EXPECT_EQ(installed("zeph"), "zeph 0.1.0");
    EXPECT_EQ(find_related_product(places_.products_folder, UpgradeCode)->version, "0.1.0");
}

TEST_F(PackageInstall, APackageWhoseBytesDisagreeWithItsManifestIsRefused)
{
    const auto good = package("0.1.0");
    // The same manifest over a zeph of other bytes but the same size.
    auto zip = ZipBuilder::create(temp_ / "bad.zpk");
    ASSERT_TRUE(zip);
    auto source = ZipFile::open(good);
    ASSERT_TRUE(source);
    for (std::uint64_t i = 0; i < source->entry_count(); ++i) {
        auto info = source->entry_info(i);
        ASSERT_TRUE(info);
        std::string bytes;
        const auto extracted = source->extract(i, [&](std::span<const std::uint8_t> piece) {
            bytes.append(reinterpret_cast<const char*>(piece.data()), piece.size());
            return true;
        });
        ASSERT_TRUE(extracted && *extracted == ZipExtractOutcome::done);
        if (info->name == "zeph")
            bytes = "ZEPH 0.1.0";
        ASSERT_TRUE(zip->add_bytes(
            info->name,
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())));
    }
    ASSERT_TRUE(zip->close());
    Transcript transcript;
    EXPECT_EQ(install_package(temp_ / "bad.zpk", places_, transcript.handler()), InstallPackageInvalid);
    EXPECT_EQ(transcript.lines.back(), "error the package's zeph isn't the file its manifest names");
    EXPECT_FALSE(std::filesystem::exists(places_.install_folder));
    EXPECT_FALSE(std::filesystem::exists(places_.bin_folder / "zeph"));
    EXPECT_TRUE(std::filesystem::is_empty(places_.staging_root));
}

TEST_F(PackageInstall, RemovalTakesWhatWasInstalledAndLeavesWhatOthersPutThere)
{
    ASSERT_EQ(install_package(package("0.1.0"), places_, {}), InstallSucceeded);
    temp_.write("home/.local/lib/zephrakon/share/notes-of-the-user", "mine");
    const std::string code = product_code_for(UpgradeCode, "0.1.0");
    Transcript transcript;
    ASSERT_EQ(remove_product(code, places_, transcript.handler()), InstallSucceeded);
    EXPECT_EQ(transcript.actions(), (std::vector<std::string>{"InstallValidate", "RemoveFiles", "InstallFinalize"}));
    EXPECT_FALSE(std::filesystem::exists(places_.install_folder / "zeph"));
    EXPECT_EQ(test::read_text(places_.install_folder / "share/notes-of-the-user"), "mine");
    EXPECT_FALSE(std::filesystem::is_symlink(places_.bin_folder / "zeph"));
    EXPECT_FALSE(std::filesystem::exists(places_.applications_folder / "zephrakon.desktop"));
    EXPECT_FALSE(find_related_product(places_.products_folder, UpgradeCode));
    EXPECT_EQ(remove_product(code, places_, {}), InstallUnknownProduct);

    // A link and desktop entry that name another program stay.
    ASSERT_EQ(install_package(package("0.1.0"), places_, {}), InstallSucceeded);
    std::filesystem::remove(places_.bin_folder / "zeph");
    std::filesystem::create_symlink("/usr/bin/true", places_.bin_folder / "zeph");
    temp_.write("data/applications/zephrakon.desktop", "[Desktop Entry]\nExec=other\n");
    ASSERT_EQ(remove_product(code, places_, {}), InstallSucceeded);
    EXPECT_EQ(std::filesystem::read_symlink(places_.bin_folder / "zeph"), "/usr/bin/true");
    EXPECT_EQ(test::read_text(places_.applications_folder / "zephrakon.desktop"), "[Desktop Entry]\nExec=other\n");
}

TEST(DesktopEntry, QuotesTheProgramAsDesktopEntriesQuote)
{
    const std::string text = desktop_entry_text("/home/a b/$x\\y%z/Zephrakon", {});
    EXPECT_NE(text.find("Exec=\"/home/a b/\\\\$x\\\\\\\\y%%z/Zephrakon\"\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Icon="), std::string::npos);
}

}  // namespace
}  // namespace zephrakon::platform
