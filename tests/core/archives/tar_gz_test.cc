#include "core/archives/tar_gz.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/digest/sha256.h"
#include "tests/support/archive_builder.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

using test::TarMember;
namespace fs = std::filesystem;

constexpr ZipLimits RuntimeLimits{200000, 8589934592};

TarMember file(std::string name, std::string data, unsigned mode = 0644)
{
    return {.name = std::move(name), .data = std::move(data), .mode = mode};
}

TarMember folder_entry(std::string name)
{
    return {.name = std::move(name), .type = '5', .mode = 0755};
}

unsigned mode_of(const fs::path& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

std::vector<std::string> listing(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string() + (entry.is_directory() ? "/" : ""));
    std::sort(names.begin(), names.end());
    return names;
}

std::array<std::uint8_t, 32> digest_of(std::string_view bytes)
{
    return sha256(bytes);
}

TEST(ExtractTarGz, GoodArchiveUnpacksExactlyWithoutItsTopFolder)
{
    test::TempFolder folder;
    std::string long_part(150, 'l');
    std::string big(200000, '\0');
    for (std::size_t index = 0; index < big.size(); ++index)
        big[index] = static_cast<char>((index * 31) % 253);
    TarMember signed_sum = file("node-20.11.1/lib/signed.txt", "s");
    signed_sum.signed_checksum = true;
    signed_sum.owner_name = "\xE9\xE9\xE9";
    TarMember long_name{.name = "././@LongLink", .type = 'L', .data = "node-20.11.1/gnu/" + long_part + '\0'};
    std::string ustar_part(100, 'u');
    TarMember prefixed = file(ustar_part, "prefix");
    prefixed.prefix = "node-20.11.1/ustar";
    TarMember typeless = file("node-20.11.1/old/", "");
    typeless.type = '\0';
    TarMember folder_with_data = folder_entry("node-20.11.1/data/");
    folder_with_data.data = "ignored";
    std::string tar = test::build_tar({
        folder_entry("./"),
        folder_entry("node-20.11.1/"),
        file("./node-20.11.1/bin/node", "#!node", 04755),
        file("node-20.11.1/lib/big.bin", big),
        signed_sum,
        long_name,
        file("ignored-name", "gnu"),
        test::pax_header({{"path", "node-20.11.1/pax/" + long_part}, {"size", "0004"}, {"mtime", "1"}}),
        {.name = "ignored-too", .data = "pax!", .size_field = std::string("00000000777")},
        prefixed,
        typeless,
        folder_with_data,
        folder_entry("node-20.11.1/data/"),
    });
    std::string bytes = test::gzip(tar) + std::string(10, '\0');
    auto archive = folder.write("node.tar.gz", bytes);

    auto dest = folder / "out";
    auto result = extract_tar_gz(archive, dest, RuntimeLimits, digest_of(bytes));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.files, 6u);
    EXPECT_EQ(result.bytes, 6 + big.size() + 1 + 3 + 4 + 6);
    EXPECT_EQ(listing(dest),
              (std::vector<std::string>{"bin/", "bin/node", "data/", "gnu/", "gnu/" + long_part, "lib/", "lib/big.bin",
                                        "lib/signed.txt", "old/", "pax/", "pax/" + long_part, "ustar/",
                                        "ustar/" + ustar_part}));
    EXPECT_EQ(test::read_text(dest / "lib/big.bin"), big);
    EXPECT_EQ(test::read_text(dest / "pax" / long_part), "pax!");
    EXPECT_EQ(test::read_text(dest / "gnu" / long_part), "gnu");
    EXPECT_EQ(mode_of(dest / "bin/node"), 0755u);
    EXPECT_EQ(mode_of(dest / "lib/big.bin"), 0644u);

    // A file beside the folder keeps names whole; the destination must not exist.
    auto whole = folder.write("w.tar.gz", test::gzip(test::build_tar({file("top/a", "1"), file("README", "2")})));
    result = extract_tar_gz(whole, folder / "whole", RuntimeLimits, std::nullopt);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(listing(folder / "whole"), (std::vector<std::string>{"README", "top/", "top/a"}));
    result = extract_tar_gz(whole, folder / "whole", RuntimeLimits, std::nullopt);
    EXPECT_EQ(result.error, (folder / "whole").string() + " already exists");
}

struct HostileRow {
    const char* name;
    std::string archive;  // the file's bytes
    std::string expected;
    ZipLimits limits = RuntimeLimits;
    bool refused_before_writing = true;
};

std::string gz(std::vector<TarMember> members)
{
    return test::gzip(test::build_tar(members));
}

std::string with_trailer_changed(std::string bytes)
{
    bytes[bytes.size() - 8] = static_cast<char>(bytes[bytes.size() - 8] ^ 1);
    return bytes;
}

TEST(ExtractTarGz, HostileArchivesAreRefusedAndLeaveNothingOutside)
{
    TarMember symbolic = file("bin/php", "");
    symbolic.type = '2';
    TarMember hard = file("bin/php", "");
    hard.type = '1';
    TarMember device = file("dev/tty\x01", "");
    device.type = '3';
    TarMember base256 = file("f", "x");
    base256.size_field = std::string("\x80\0\0\0\0\0\0\0\0\0\0\x01", 12);
    TarMember spaces = file("f", "x");
    spaces.size_field = std::string(12, ' ');
    TarMember bad_checksum = file("f", "x");
    std::string damaged_header = test::build_tar({bad_checksum});
    damaged_header[0] = 'g';
    TarMember long_data{.name = "././@LongLink", .type = 'L', .data = std::string(4097, 'n')};
    TarMember bad_pax{.name = "pax", .type = 'x', .data = "5 a=b\n"};
    std::string valid = gz({file("a", "1")});
    std::string second_member = valid + valid;
    std::string after_end = test::gzip(test::build_tar({file("a", "1")}) + std::string(10, '\0') + "x");
    std::string cut = valid.substr(0, valid.size() / 2);
    std::string damaged = valid;
    damaged[12] = static_cast<char>(0xFF);
    damaged[13] = static_cast<char>(0xFF);

    const HostileRow rows[] = {
        {"parent folder", gz({file("a/../../x", "x")}), "the archive has an unsafe file name: a/../../x"},
        {"absolute", gz({file("/etc/passwd", "x")}), "the archive has an unsafe file name: /etc/passwd"},
        {"device name", gz({file("con", "x")}), "the archive has an unsafe file name: con"},
        {"symbolic link", gz({file("a", "1"), symbolic}), "the archive has a link, which isn't allowed: bin/php"},
        {"hard link", gz({hard}), "the archive has a link, which isn't allowed: bin/php"},
        {"device", gz({device}), "the archive has an entry of a kind Zephrakon doesn't unpack: dev/tty?"},
        {"same file twice", gz({file("a/x", "1"), file("a/X", "2")}), "the archive names the same file twice: a/X"},
        {"folder and file", gz({folder_entry("a/"), file("a", "2")}), "the archive names the same file twice: a"},
        {"too many entries",
         gz({folder_entry("./"), file("a", "1"), file("b", "2")}),
         "the archive has too many files",
         {2, 100}},
        {"declared sizes too large",
         gz({file("a", std::string(60, 'a')), file("b", std::string(41, 'b'))}),
         "the archive unpacks to more than Zephrakon allows",
         {10, 100}},
        {"size in base-256", gz({base256}), "the archive has an entry with a size Zephrakon can't read"},
        {"size of spaces", gz({spaces}), "the archive has an entry with a size Zephrakon can't read"},
        {"damaged header", test::gzip(damaged_header), "the archive has a damaged header"},
        {"long name too long", gz({long_data, file("a", "1")}), "the archive has extended headers that are too long"},
        {"malformed pax", gz({bad_pax, file("a", "1")}), "the archive has a damaged extended header"},
        {"pax size too long", gz({test::pax_header({{"size", std::string(20, '1')}}), file("a", "1")}),
         "the archive has an unreadable size"},
        {"pax size empty", gz({test::pax_header({{"size", ""}}), file("a", "1")}),
         "the archive has an unreadable size"},
        {"sparse", gz({test::pax_header({{"GNU.sparse.major", "1"}}), file("a", "1")}),
         "the archive has a sparse file, which Zephrakon doesn't unpack"},
        {"not gzip", test::build_tar({file("a", "1")}), "the archive isn't a gzip file"},
        {"gzip header cut", valid.substr(0, 10) + "", "the archive is cut short"},
        {"cut short", cut, "the archive is cut short"},
        {"damaged deflate", damaged, "the archive is damaged"},
        {"bad CRC", with_trailer_changed(valid), "the archive's checksum doesn't match"},
        {"trailer missing", valid.substr(0, valid.size() - 4), "the gzip trailer is missing"},
        {"second gzip part", second_member, "the archive has more than one gzip part, which Zephrakon doesn't unpack"},
        {"data after the end", after_end, "the archive has more after its end, which Zephrakon doesn't unpack"},
        {"bomb after the end", test::gzip(test::build_tar({file("a", "1")}) + std::string(2 << 20, '\0')),
         "the archive has more after its end, which Zephrakon doesn't unpack"},
        {"only folders", gz({folder_entry("a/"), folder_entry("a/b/")}), "the archive has no files", RuntimeLimits,
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::TempFolder folder;
        auto archive = folder.write("bad.tar.gz", row.archive);
        auto dest = folder / "out";
        auto result = extract_tar_gz(archive, dest, row.limits, std::nullopt);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.cancelled);
        EXPECT_EQ(result.error, row.expected);
        EXPECT_EQ(fs::exists(dest), !row.refused_before_writing);
        std::vector<std::string> top;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            top.push_back(entry.path().filename().string());
        std::sort(top.begin(), top.end());
        std::vector<std::string> expected_top = {"bad.tar.gz"};
        if (!row.refused_before_writing)
            expected_top.push_back("out");
        EXPECT_EQ(top, expected_top);
    }
}

TEST(ExtractTarGz, ZerosAfterTheEndAndDigestCheck)
{
    test::TempFolder folder;
    // The tar's second zero block and what follows it make exactly 1 MiB after the end marker.
    std::string bytes =
        test::gzip(test::build_tar({file("a", "1")}) + std::string((1 << 20) - 512, '\0')) + std::string(100, '\0');
    auto archive = folder.write("z.tar.gz", bytes);
    auto result = extract_tar_gz(archive, folder / "ok", RuntimeLimits, digest_of(bytes));
    EXPECT_TRUE(result.ok) << result.error;

    auto other = digest_of(bytes + "x");
    result = extract_tar_gz(archive, folder / "changed", RuntimeLimits, other);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "the archive changed while it was unpacked");

    result = extract_tar_gz(folder / "missing.tar.gz", folder / "m", RuntimeLimits, std::nullopt);
    EXPECT_EQ(result.error, "can't read " + (folder / "missing.tar.gz").string());
}

TEST(ExtractTarGz, LongNamesAreCutInMessages)
{
    test::TempFolder folder;
    std::string name = std::string(250, 'a') + "\x7F/..";
    auto archive = folder.write("n.tar.gz", gz({test::pax_header({{"path", name}}), file("x", "1")}));
    auto result = extract_tar_gz(archive, folder / "out", RuntimeLimits, std::nullopt);
    EXPECT_EQ(result.error, "the archive has an unsafe file name: " + std::string(200, 'a') + "...");
}

}  // namespace
}  // namespace zephrakon::core
