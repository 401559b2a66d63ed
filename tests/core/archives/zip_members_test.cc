#include <gtest/gtest.h>

#include "core/archives/zip_archive.h"
#include "tests/support/archive_builder.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

using test::ZipMember;

TEST(ZipMembers, ReadSizeAndStream)
{
    test::TempFolder folder;
    std::string dump(200000, 'd');
    ZipMember link{.name = "link", .data = "target"};
    link.external = 0120777u << 16;
    auto archive = folder.write("b.zip",
                                test::build_zip({{.name = "zephrakon-backup.json", .data = "{}"},
                                                 {.name = "db.sql", .data = dump},
                                                 {.name = "folder/"},
                                                 link}));
    std::string error = "old";

    EXPECT_EQ(read_zip_member(archive, "zephrakon-backup.json", 65536, error), "{}");
    EXPECT_EQ(error, "");
    EXPECT_EQ(zip_member_size(archive, "db.sql", error), 200000u);
    EXPECT_EQ(read_zip_member(archive, "db.sql", 199999, error), std::nullopt);
    EXPECT_EQ(error, "the archive's db.sql is larger than Zephrakon reads");
    EXPECT_EQ(read_zip_member(archive, "DB.sql", 1 << 20, error), std::nullopt);
    EXPECT_EQ(error, "");
    EXPECT_EQ(zip_member_size(archive, "folder/", error), std::nullopt);
    EXPECT_EQ(error, "the archive's folder/ isn't a plain file");
    EXPECT_EQ(read_zip_member(archive, "link", 100, error), std::nullopt);
    EXPECT_EQ(error, "the archive's link isn't a plain file");

    std::string streamed;
    std::uint64_t size = 0;
    EXPECT_TRUE(unpack_zip_member(
        archive, "db.sql",
        [&](std::string_view chunk) {
            streamed += chunk;
            return true;
        },
        error, &size));
    EXPECT_EQ(streamed, dump);
    EXPECT_EQ(size, 200000u);

    EXPECT_FALSE(unpack_zip_member(
        archive, "none.sql", [](std::string_view) { return true; }, error));
    EXPECT_EQ(error, "the archive has no none.sql");
    EXPECT_FALSE(unpack_zip_member(
        archive, "db.sql", [](std::string_view) { return false; }, error));
    EXPECT_EQ(error, "stopped");
    EXPECT_FALSE(unpack_zip_member(
        archive, "db.sql",
        [&](std::string_view) {
            error = "the database refused the dump";
            return false;
        },
        error));
    EXPECT_EQ(error, "the database refused the dump");
}

TEST(ZipMembers, DamagedMemberIsReported)
{
    test::TempFolder folder;
    ZipMember bad{.name = "m", .data = "payload"};
    bad.crc = 1;
    auto archive = folder.write("b.zip", test::build_zip({bad}));
    std::string error;
    EXPECT_EQ(read_zip_member(archive, "m", 100, error), std::nullopt);
    EXPECT_EQ(error, "the archive's m can't be read: CRC error");
    EXPECT_FALSE(unpack_zip_member(
        archive, "m", [](std::string_view) { return true; }, error));
    EXPECT_EQ(error, "can't unpack m: CRC error");
    EXPECT_EQ(read_zip_member(folder / "none.zip", "m", 100, error), std::nullopt);
    EXPECT_EQ(error, "can't read " + (folder / "none.zip").string());
}

}  // namespace
}  // namespace zephrakon::core
