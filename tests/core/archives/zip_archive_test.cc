/*
 * Builds small zip files, runs unpack_zip on them in a temporary folder, and checks both the
 * returned result and what is then on disk. The tests keep two kinds of refusal apart: those made
 * from the archive's entries alone, after which the destination doesn't exist, and those met while
 * data is being written, after which it stays behind. A second unpack needs a new destination,
 * since an existing one is refused. Error texts are mostly compared word for word; where a reason
 * from the system or library follows, just the start is pinned.
 */
#include "core/archives/zip_archive.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/archives/zip_writer.h"
#include "tests/support/archive_builder.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

using test::ZipMember;
namespace fs = std::filesystem;

// The number of entries, then the total of unpacked bytes, here 8 GiB. Both are far above what the
// test archives declare, so a row that uses them fails for its own reason and not for its size.
constexpr ZipLimits RuntimeLimits{200000, 8589934592};

ZipOptions runtime_options()
{
    ZipOptions options;
    options.strip_top_folder = true;
    return options;
}

unsigned mode_of(const fs::path& path)
{
    // The mask keeps the setuid, setgid and sticky bits as well as the permissions, so a setuid
    // bit that survived unpacking would give 04755 and fail the comparison with 0755. A path that
    // can't be read gives 0, which matches none of the expected modes.
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Every name below `folder`, relative, '/'-separated, sorted; folders end in '/'.
std::vector<std::string> listing(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string name = fs::relative(entry.path(), folder).string();
        names.push_back(entry.is_directory() ? name + "/" : name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(UnpackZip, GoodArchiveUnpacksExactlyWithoutItsTopFolder)
{
    test::TempFolder folder;
    std::string big(300000, '\0');
    // The pattern repeats every 251 bytes. As 251 is a prime, a block of a power-of-two size that
    // went missing or was written twice would shift the rest out of step and show in the
    // comparison.
    for (std::size_t index = 0; index < big.size(); ++index)
        big[index] = static_cast<char>((index * 7919) % 251);
    ZipMember top{.name = "php-8.3.4/"};
    // The upper 16 bits of a zip entry's external attributes hold the Unix mode: 040000 marks a
    // folder, 0100000 a plain file and 0120000 a symbolic link.
    top.external = 040755u << 16;
    ZipMember program{.name = "php-8.3.4/php-cgi", .data = "#!/bin/sh\n"};
    program.external = 0104755u << 16;  // setuid in the archive is never kept
    ZipMember stored{.name = "php-8.3.4/ext/big.bin", .data = big, .deflate = false};
    ZipMember empty{.name = "php-8.3.4/empty.txt", .data = ""};
    // The high byte of made_by is 0, so the external attributes are DOS flags and carry no Unix
    // mode. The file must then get the default 0644, as checked below.
    ZipMember dos{.name = "php-8.3.4/php.ini", .data = "x=1\n", .made_by = 0x0014, .external = 0x20};
    auto archive = folder.write("a.zip", test::build_zip({top, program, stored, empty, dos}));

    auto dest = folder / "out";
    auto result = unpack_zip(archive, dest, RuntimeLimits, runtime_options());
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.error, "");
    // The entry for the top folder isn't counted as a file. The bytes are 300000 for big.bin, 10
    // for the script, 4 for php.ini and 0 for the empty file.
    EXPECT_EQ(result.files, 4u);
    EXPECT_EQ(result.bytes, big.size() + 10 + 4);
    // No entry names ext/, so this also shows that missing parent folders are made for a file.
    EXPECT_EQ(listing(dest), (std::vector<std::string>{"empty.txt", "ext/", "ext/big.bin", "php-cgi", "php.ini"}));
    EXPECT_EQ(test::read_text(dest / "ext/big.bin"), big);
    EXPECT_EQ(test::read_text(dest / "php-cgi"), "#!/bin/sh\n");
    EXPECT_EQ(mode_of(dest / "php-cgi"), 0755u);
    EXPECT_EQ(mode_of(dest / "php.ini"), 0644u);
    EXPECT_EQ(mode_of(dest / "empty.txt"), 0644u);

    // One file beside the folder keeps every name whole.
    ZipMember readme{.name = "README", .data = "r"};
    auto whole = folder.write("b.zip", test::build_zip({top, program, readme}));
    result = unpack_zip(whole, folder / "whole", RuntimeLimits, runtime_options());
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(listing(folder / "whole"), (std::vector<std::string>{"README", "php-8.3.4/", "php-8.3.4/php-cgi"}));

    // The destination must not exist.
    result = unpack_zip(archive, dest, RuntimeLimits, runtime_options());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, dest.string() + " already exists");
}

// One archive that must be refused, with the exact error. When refused_before_writing is true the
// destination must not exist afterwards; when it is false the fault shows only as data is
// unpacked, and the destination folder is expected to remain.
struct HostileRow {
    const char* name;
    std::vector<ZipMember> members;
    ZipLimits limits;
    std::string expected;  // "<dest>" stands for the destination folder
    bool refused_before_writing = true;
};

ZipMember link_member()
{
    ZipMember member{.name = "bin/link", .data = "/etc/passwd"};
    // A zip stores a link as a plain member whose data is the target path; only the link type in
    // the mode, 0120000, tells it from a file.
    member.external = 0120777u << 16;
    return member;
}

// Makes a member whose header gives a size other than the real length of its data, so that checks
// on the declared size can be tested apart from those on the data.
ZipMember lying(std::string name, std::string data, std::uint32_t declared)
{
    ZipMember member{.name = std::move(name), .data = std::move(data)};
    member.declared_size = declared;
    return member;
}

TEST(UnpackZip, HostileArchivesAreRefusedAndLeaveNothingOutside)
{
    ZipMember file{.name = "f", .data = "data"};
    ZipMember bad_crc{.name = "f", .data = "data"};
    bad_crc.crc = 0x12345678;
    // Bit 0 of the flags marks the entry as encrypted and bit 11 marks its name as UTF-8. The data
    // itself is plain, so the refusal must come from the flag.
    ZipMember encrypted{.name = "secret", .data = "data", .flags = 0x0801};
    ZipMember unsupported{.name = "odd", .data = "data"};
    unsupported.method = 98;
    // In "too many entries" the folder counts too: three files and d/ make four against a limit of
    // three. In "declared sizes too large" 600 + 401 = 1001 passes 1000 though the real data is
    // two bytes. "bomb" declares 1000 bytes and so passes that check, then is stopped as its 4 MiB
    // unpack. The case row reports b.txt, not a/b.txt, because its shared top folder a/ has been
    // dropped.
    const HostileRow rows[] = {
        {"parent folder", {{.name = "../x", .data = "x"}}, RuntimeLimits, "the archive has an unsafe file name: ../x"},
        {"parent inside",
         {{.name = "a/../../x", .data = "x"}},
         RuntimeLimits,
         "the archive has an unsafe file name: a/../../x"},
        {"absolute", {{.name = "/etc/x", .data = "x"}}, RuntimeLimits, "the archive has an unsafe file name: /etc/x"},
        {"device name",
         {{.name = "nul.txt", .data = "x"}},
         RuntimeLimits,
         "the archive has an unsafe file name: nul.txt"},
        {"symbolic link",
         {file, link_member()},
         RuntimeLimits,
         "the archive has a symbolic link, which isn't allowed: bin/link"},
        {"same name twice", {file, file}, RuntimeLimits, "the archive has the same file twice: f"},
        {"names apart only in case",
         {{.name = "a/B.txt", .data = "1"}, {.name = "a/b.txt", .data = "2"}},
         RuntimeLimits,
         "the archive has the same file twice: b.txt"},
        {"too many entries",
         {{.name = "d/"}, file, {.name = "g", .data = ""}, {.name = "h", .data = ""}},
         {3, 1000},
         "the archive has too many files"},
        {"declared sizes too large",
         {lying("a", "x", 600), lying("b", "x", 401)},
         {10, 1000},
         "the archive unpacks to more than Zephrakon allows"},
        {"encrypted", {encrypted}, RuntimeLimits, "the archive has an encrypted or unsupported entry: secret"},
        {"unknown method", {unsupported}, RuntimeLimits, "the archive has an encrypted or unsupported entry: odd"},
        {"bomb",
         {lying("bomb", std::string(4 << 20, '\0'), 1000)},
         RuntimeLimits,
         "an entry unpacks to more than its header says: <dest>/bomb",
         false},
        {"bad CRC", {bad_crc}, RuntimeLimits, "can't unpack <dest>/f: CRC error", false},
        {"short data",
         {lying("short", "abc", 10)},
         RuntimeLimits,
         "can't unpack <dest>/short: write failed (is the disk full?)",
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new folder for each row, so that what one row leaves behind can't fail the next.
        test::TempFolder folder;
        auto archive = folder.write("bad.zip", test::build_zip(row.members));
        auto dest = folder / "out";
        auto result = unpack_zip(archive, dest, row.limits, runtime_options());
        EXPECT_FALSE(result.ok);
        std::string expected = row.expected;
        // The destination's path is known only at run time; 6 is the length of "<dest>".
        if (auto at = expected.find("<dest>"); at != std::string::npos)
            expected.replace(at, 6, dest.string());
        EXPECT_EQ(result.error, expected);
        EXPECT_EQ(fs::exists(dest), !row.refused_before_writing);
        // Nothing lands outside the destination.
        std::vector<std::string> outside = {"bad.zip"};
        if (!row.refused_before_writing)
            outside.push_back("out/");
        std::vector<std::string> top;
        // Only the top level is read. The destination sits directly in this folder, so a member
        // ../x that got through would appear here as x, beside bad.zip.
        for (const auto& entry : fs::directory_iterator(folder.path()))
            top.push_back(entry.path().filename().string() + (entry.is_directory() ? "/" : ""));
        std::sort(top.begin(), top.end());
        EXPECT_EQ(top, outside);
    }
}

TEST(UnpackZip, LimitsAreInclusiveAndFoldersDontCount)
{
    test::TempFolder folder;
    auto archive = folder.write(
        "a.zip", test::build_zip({{.name = "d/"}, {.name = "d/a", .data = "12345"}, {.name = "d/b", .data = "67890"}}));
    // The three entries, d/ included, and the 5 + 5 bytes meet both limits exactly and pass. With
    // a limit of 9 bytes the same archive is refused.
    auto result = unpack_zip(archive, folder / "exact", {3, 10}, runtime_options());
    EXPECT_TRUE(result.ok) << result.error;
    result = unpack_zip(archive, folder / "over", {3, 9}, runtime_options());
    EXPECT_EQ(result.error, "the archive unpacks to more than Zephrakon allows");
}

TEST(UnpackZip, FreeSpaceWantsATenthMore)
{
    test::TempFolder folder;
    constexpr std::uint64_t MiB = 1048576;
    // The header declares 1000 MiB while the data is one byte, so the space check must go by
    // declared sizes. It asks for a tenth more: 1000 + 100 = 1100. The message's MB are units of
    // 1048576 bytes.
    auto archive = folder.write("a.zip", test::build_zip({lying("huge", "x", 1000 * MiB)}));
    ZipOptions options;
    fs::path asked;
    std::uint64_t free = 1099 * MiB;
    // Stands in for the real drive. Both variables are captured by reference, so changing free
    // below alters the next answer, and asked shows which folder was queried.
    options.free_space = [&](const fs::path& where) -> std::optional<std::uint64_t> {
        asked = where;
        return free;
    };
    auto result = unpack_zip(archive, folder / "a/out", RuntimeLimits, options);
    EXPECT_TRUE(result.no_space);
    EXPECT_EQ(result.error, "there isn't enough free space on the drive: it needs 1100 MB and has 1099 MB");
    // The parent of the destination is asked about even though it doesn't exist yet, and a refusal
    // for space must not create it.
    EXPECT_EQ(asked, folder / "a");
    EXPECT_FALSE(fs::exists(folder / "a"));
    // Exactly 1100 MiB is enough, so this run gets past the space check and fails later, when the
    // one byte doesn't fill the declared size.
    free = 1100 * MiB;
    result = unpack_zip(archive, folder / "b/out", RuntimeLimits, options);
    EXPECT_FALSE(result.no_space);
    EXPECT_NE(result.error.find("can't unpack"), std::string::npos) << result.error;
}

TEST(UnpackZip, SkipProgressCancelAndNoFiles)
{
    test::TempFolder folder;
    std::vector<ZipMember> members;
    for (const char* name : {"top/zephrakon-backup.json", "top/1", "top/2", "top/3", "top/4"})
        members.push_back({.name = name, .data = name});
    auto archive = folder.write("a.zip", test::build_zip(members));

    ZipOptions options = runtime_options();
    // The first name matches and is left out. The second matches nothing, because that file is
    // called just 1 by then, so four files remain to be unpacked.
    options.skip = {"zephrakon-backup.json", "top/1"};  // names after the top folder was dropped
    std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
    options.progress = [&](std::uint64_t done, std::uint64_t all) {
        calls.emplace_back(done, all);
        // The counts are files, not bytes, and skipped ones are left out of the total. False on
        // the third call cancels the run, but file 3 has already been written and stays on disk
        // with 1 and 2.
        return done < 3;
    };
    auto result = unpack_zip(archive, folder / "out", RuntimeLimits, options);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.error, "cancelled");
    EXPECT_EQ(result.files, 3u);
    EXPECT_EQ(listing(folder / "out"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(calls, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{1, 4}, {2, 4}, {3, 4}}));

    // A folder entry given twice isn't refused, unlike a file given twice. The lack of files is
    // reported only after the folders have been made.
    auto folders = folder.write("f.zip", test::build_zip({{.name = "a/"}, {.name = "a/b/"}, {.name = "a/b/"}}));
    result = unpack_zip(folders, folder / "folders", RuntimeLimits, ZipOptions{});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "the archive has no files");
    EXPECT_TRUE(fs::is_directory(folder / "folders/a/b"));

    auto not_zip = folder.write("n.zip", "this is not a zip archive at all");
    result = unpack_zip(not_zip, folder / "n", RuntimeLimits, ZipOptions{});
    EXPECT_EQ(result.error.rfind("the archive can't be opened: ", 0), 0u) << result.error;
    result = unpack_zip(folder / "missing.zip", folder / "m", RuntimeLimits, ZipOptions{});
    EXPECT_EQ(result.error, "can't read " + (folder / "missing.zip").string());
}

TEST(UnpackZip, UnicodeNamesThatFoldApartCollideOnlyWhenWritten)
{
    test::TempFolder folder;
    // The file x and the folder x/ pass the checks made before writing and clash only when the
    // folder is to be created. By then the first member has been written, and it is still there
    // after the failure.
    auto archive = folder.write(
        "a.zip",
        test::build_zip(
            {{.name = "caf\xC3\xA9", .data = "1"}, {.name = "x", .data = "2"}, {.name = "x/", .data = ""}}));
    ZipOptions options;
    options.allow_unicode_names = true;
    auto result = unpack_zip(archive, folder / "out", RuntimeLimits, options);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error.rfind("can't create " + (folder / "out/x").string() + ": ", 0), 0u) << result.error;
    EXPECT_EQ(test::read_text(folder / "out/caf\xC3\xA9"), "1");
}

}  // namespace
}  // namespace zephrakon::core
