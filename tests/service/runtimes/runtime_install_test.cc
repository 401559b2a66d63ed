/*
 * Turns downloaded runtime archives into folders under runtimes/<name>/<version> and checks what
 * is on disk afterwards. The first two tests call the naming functions alone, over tables of rows.
 * The fixture tests write an archive into a temporary folder, hand it to install_runtime with an
 * entry from entry_of, and read the tree back. Installing, listing and clearing up meet on that
 * tree: list_installed_runtimes has to find what install_runtime wrote, and
 * remove_leftover_runtime_folders has to clear what a failed unpack left.
 */
#include "service/runtimes/runtime_install.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/digest/sha256.h"
#include "core/runtimes/installed_runtimes.h"
#include "service/runtimes/runtime_removal.h"
#include "tests/support/archive_builder.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Leaves size and sha256 at their defaults. install_runtime accepts such entries below, so only
// the test that reads the two back from the marker fills them in.
RuntimeFile entry_of(std::string name, std::string version, std::string variant = "", std::string archive = "zip")
{
    RuntimeFile entry;
    entry.name = std::move(name);
    entry.version = std::move(version);
    entry.variant = std::move(variant);
    entry.platform = "linux-x64";
    entry.archive = std::move(archive);
    entry.license = "PHP-3.01";
    entry.urls = {"https://feed.example/files/runtime.zip"};
    return entry;
}

// Gives sorted names, because directory iteration has no set order. A dot sorts before letters,
// which is why the marker comes first in expected lists. A folder that doesn't exist gives an
// empty list, just as an empty folder does.
std::vector<std::string> names_in(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // The error code overloads report a failure instead of throwing it. An error ends the loop,
    // and the names gathered so far are kept.
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator(); it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(RuntimeFolderName, IsTheVersionWithVariantsOtherThanNts)
{
    struct Row {
        const char* name;
        RuntimeFile entry;
        std::string expected;
    };
    // An empty string means the entry was refused. The name is checked although it isn't part of
    // the result. In the last row "8.4.2-" and 60 letters would make 66 characters.
    const Row rows[] = {
        {"nts", entry_of("php", "8.4.2", "nts"), "8.4.2"},
        {"no variant", entry_of("php", "8.4.2"), "8.4.2"},
        {"ts", entry_of("php", "8.4.2", "ts"), "8.4.2-ts"},
        {"variant with a space", entry_of("php", "8.4.2", "t s"), ""},
        {"name with capitals", entry_of("PHP", "8.4.2"), ""},
        {"four numbers", entry_of("php", "8.4.2.1"), ""},
        {"too long together", entry_of("php", "8.4.2", std::string(60, 'x')), ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(runtime_folder_name(row.entry), row.expected);
    }
}

TEST(DownloadFileName, TakesTheAddressesLastPartWhenItIsSafe)
{
    struct Row {
        const char* name;
        std::vector<std::string> urls;
        std::string expected;
    };
    // The query and the fragment are cut, so composer.phar?token=1#top gives composer.phar. Where
    // the last part can't be used, the result is the entry's name with .bin. Windows reserves con
    // whatever its extension, so con.phar falls back too.
    const Row rows[] = {
        {"with a query", {"https://feed.example/x/composer.phar?token=1#top"}, "composer.phar"},
        {"hidden name", {"https://feed.example/x/.phar"}, "composer.bin"},
        {"ends in a slash", {"https://feed.example/x/"}, "composer.bin"},
        {"no address", {}, "composer.bin"},
        {"reserved device name", {"https://feed.example/x/con.phar"}, "composer.bin"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RuntimeFile entry = entry_of("composer", "2.8.1", "", "file");
        entry.urls = row.urls;
        EXPECT_EQ(download_file_name(entry), row.expected);
    }
}

class RuntimeInstall : public ::testing::Test {
protected:
    // The path is the same for each call, and archive.bin says nothing of the kind of archive, so
    // install_runtime has to take that from the entry.
    fs::path archive(const std::string& bytes) const { return folder_.write("download/archive.bin", bytes); }
    fs::path runtimes() const { return folder_ / "runtimes"; }

    test::TempFolder folder_;
};

TEST_F(RuntimeInstall, UnpacksAZipIntoItsFolderWithTheMarkerLast)
{
    // Both members share the folder php-8.4.2, which must not show up in the install: ext/intl.so
    // is expected directly under the result's folder. The upper 16 bits of the last value hold the
    // Unix mode 0100755, from which the program gets its execute permission.
    const std::string zip = test::build_zip(
        {{"php-8.4.2/php", "#!/bin/sh\n", true, {}, {}, 0x031E, 0100755u << 16}, {"php-8.4.2/ext/intl.so", "so"}});
    RuntimeFile entry = entry_of("php", "8.4.2", "nts");
    entry.size = zip.size();
    entry.sha256 = sha256(zip);
    const InstallResult result = install_runtime(entry, archive(zip), runtimes());
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_FALSE(result.already_installed);
    // The variant nts is left out of the folder name, so the marker is where it can be read back.
    EXPECT_EQ(result.folder, runtimes() / "php" / "8.4.2");
    EXPECT_EQ(test::read_text(result.folder / "ext" / "intl.so"), "so");
    EXPECT_EQ(fs::status(result.folder / "php").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    // With 8.4.2 as the only name here, no staging folder was left beside the install.
    EXPECT_EQ(names_in(runtimes() / "php"), std::vector<std::string>{"8.4.2"});

    const json marker = json::parse(test::read_text(result.folder / ".zephrakon-runtime.json"));
    EXPECT_EQ(marker["schema"], 1);
    EXPECT_EQ(marker["name"], "php");
    EXPECT_EQ(marker["version"], "8.4.2");
    EXPECT_EQ(marker["variant"], "nts");
    EXPECT_EQ(marker["platform"], "linux-x64");
    EXPECT_EQ(marker["license"], "PHP-3.01");
    EXPECT_EQ(marker["size"], zip.size());
    // The 32 bytes of a SHA-256 digest make 64 hex characters.
    EXPECT_EQ(marker["sha256"].get<std::string>().size(), 64u);
    // A UTC time written like 2027-01-15T08:00:00Z has 20 characters. The value depends on when
    // the test runs, so just its length is compared.
    EXPECT_EQ(marker["installed"].get<std::string>().size(), 20u);
    auto listed = list_installed_runtimes(runtimes());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].folder, result.folder);

    // The same entry again touches nothing.
    fs::remove(folder_ / "download" / "archive.bin");
    // The archive is gone by now, so this can succeed only if the existing install is recognised
    // before the archive is needed.
    const InstallResult again = install_runtime(entry, folder_ / "download" / "archive.bin", runtimes());
    EXPECT_TRUE(again.ok);
    EXPECT_TRUE(again.already_installed);
}

TEST_F(RuntimeInstall, ReplacesABrokenFolderOfTheSameName)
{
    // The marker below names windows-x64 while the entry is for linux-x64, so this folder isn't
    // the install asked for. It has to be replaced as a whole: stale.txt may not survive beside
    // the new file.
    folder_.write("runtimes/nginx/1.26.3/stale.txt", "old");
    folder_.write("runtimes/nginx/1.26.3/.zephrakon-runtime.json",
                  json{{"schema", 1}, {"name", "nginx"}, {"version", "1.26.3"}, {"platform", "windows-x64"}}.dump());
    // The member lies at the top of the zip with no folder around it, so nothing is taken off its
    // path.
    const std::string zip = test::build_zip({{"nginx", "binary"}});
    const InstallResult result = install_runtime(entry_of("nginx", "1.26.3"), archive(zip), runtimes());
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(names_in(result.folder), (std::vector<std::string>{".zephrakon-runtime.json", "nginx"}));
    EXPECT_EQ(names_in(runtimes() / "nginx"), std::vector<std::string>{"1.26.3"});
}

TEST_F(RuntimeInstall, CopiesAPlainFileUnderItsAddressName)
{
    // With the archive kind "file" nothing is unpacked. The copy is named after the address
    // without its query, not after archive.bin.
    RuntimeFile entry = entry_of("composer", "2.8.1", "", "file");
    entry.urls = {"https://feed.example/composer.phar?x=1"};
    const InstallResult result = install_runtime(entry, archive("<?php"), runtimes());
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(test::read_text(result.folder / "composer.phar"), "<?php");
}

TEST_F(RuntimeInstall, FailuresNameTheCauseAndLeaveNoInstall)
{
    struct Row {
        const char* name;
        RuntimeFile entry;
        std::string bytes;
        std::string expected;
        std::vector<std::string> left;  // what the runtime's folder holds afterwards, staging folders by prefix
    };
    // The order of the two python rows matters, since they share runtimes/python. The damaged zip
    // leaves a staging folder there, which the "not a zip" row would find if it came second.
    // Expected texts that end in a colon and a space are followed by a reason that isn't compared.
    const Row rows[] = {
        {"tar.xz",
         entry_of("node", "22.1.0", "", "tar.xz"),
         "x",
         "Zephrakon can't unpack tar.xz archives on this platform yet",
         {}},
        {"not a zip", entry_of("python", "3.13.0"), "not a zip at all", "couldn't unpack python 3.13.0: ", {}},
        {"damaged member",
         entry_of("python", "3.13.1"),
         test::build_zip({{"a", "fine"}, {"b", "data", true, {}, 0x1234u}}),
         "couldn't unpack python 3.13.1: ",
         {".staging-3.13.1-"}},
        {"bad folder name",
         entry_of("php", "8.4.2", "T S"),
         "x",
         "the runtime's name or version can't be used as a folder name",
         {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const InstallResult result = install_runtime(row.entry, archive(row.bytes), runtimes());
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.error.starts_with(row.expected)) << result.error;
        auto left = names_in(runtimes() / row.entry.name);
        // This has to stop the test on a mismatch, because the loop below indexes row.left with
        // positions taken from left.
        ASSERT_EQ(left.size(), row.left.size());
        for (std::size_t at = 0; at < left.size(); ++at)
            EXPECT_TRUE(left[at].starts_with(row.left[at])) << left[at];
    }
    // The next start of the service clears what the failed unpack left.
    remove_leftover_runtime_folders(runtimes());
    // names_in gives an empty list for a missing folder too, so this holds whether python itself
    // was removed or just emptied.
    EXPECT_TRUE(names_in(runtimes() / "python").empty());
}

}  // namespace
}  // namespace zephrakon::service
