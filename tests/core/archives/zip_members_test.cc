/*
 * Checks the functions that read one member of an archive without unpacking the rest: into memory
 * with a size limit, as a size alone, or piece by piece into a sink. They return a result that
 * holds an error text on failure. A name that isn't in the archive is a success without a value
 * for read_zip_member but a failure for unpack_zip_member, so callers must handle the two
 * differently.
 */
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
    const auto manifest = read_zip_member(archive, "zephrakon-backup.json", 65536);
    ASSERT_TRUE(manifest) << manifest.error();
    EXPECT_EQ(*manifest, "{}");
    const auto size = zip_member_size(archive, "db.sql");
    ASSERT_TRUE(size) << size.error();
    EXPECT_EQ(*size, 200000u);
    // The limit is one byte below the member's 200000, so the member is refused as a whole instead
    // of being cut short.
    const auto large = read_zip_member(archive, "db.sql", 199999);
    ASSERT_FALSE(large);
    EXPECT_EQ(large.error(), "the archive's db.sql is larger than Zephrakon reads");
    // Names are matched with case. The call succeeds with nullopt, so a caller has to test the
    // result first and then the optional inside it.
    const auto other_case = read_zip_member(archive, "DB.sql", 1 << 20);
    ASSERT_TRUE(other_case) << other_case.error();
    EXPECT_EQ(*other_case, std::nullopt);
    const auto folder_size = zip_member_size(archive, "folder/");
    ASSERT_FALSE(folder_size);
    EXPECT_EQ(folder_size.error(), "the archive's folder/ isn't a plain file");
    // The limit is well above the six bytes of the link's data, so the refusal is for its type and
    // not its size.
    const auto link_member = read_zip_member(archive, "link", 100);
    ASSERT_FALSE(link_member);
    EXPECT_EQ(link_member.error(), "the archive's link isn't a plain file");

    std::string streamed;
    std::uint64_t declared = 0;
    const auto whole = unpack_zip_member(
        archive, "db.sql",
        [&](std::string_view chunk) {
            // The sink appends because a member may arrive in several chunks, and the comparison
            // below then also checks their order.
            streamed += chunk;
            return base::succeeded();
        },
        &declared);
    EXPECT_TRUE(whole) << whole.error();
    EXPECT_EQ(streamed, dump);
    EXPECT_EQ(declared, 200000u);

    const auto none = unpack_zip_member(archive, "none.sql", [](std::string_view) { return base::succeeded(); });
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error(), "the archive has no none.sql");
    const auto stopped =
        unpack_zip_member(archive, "db.sql", [](std::string_view) -> base::Result<void> { return base::failed(""); });
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.error(), "stopped");
    // A sink that fails ends the unpacking, and its own text comes back unchanged as the error,
    // without the name of the member.
    const auto refused_by_sink = unpack_zip_member(archive, "db.sql", [&](std::string_view) -> base::Result<void> {
        return base::failed("the database refused the dump");
    });
    ASSERT_FALSE(refused_by_sink);
    EXPECT_EQ(refused_by_sink.error(), "the database refused the dump");
}

TEST(ZipMembers, DamagedMemberIsReported)
{
    test::TempFolder folder;
    ZipMember bad{.name = "m", .data = "payload"};
    // The stored checksum no longer fits the data. A CRC covers the whole member, so the mismatch
    // can be known only after the last byte, when a sink may already have been given data. What a
    // sink did with it counts only once the call has succeeded.
    bad.crc = 1;
    auto archive = folder.write("b.zip", test::build_zip({bad}));
    const auto read = read_zip_member(archive, "m", 100);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), "the archive's m can't be read: CRC error");
    const auto unpacked = unpack_zip_member(archive, "m", [](std::string_view) { return base::succeeded(); });
    ASSERT_FALSE(unpacked);
    EXPECT_EQ(unpacked.error(), "can't unpack m: CRC error");
    const auto missing = read_zip_member(folder / "none.zip", "m", 100);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "can't read " + (folder / "none.zip").string());
}

}  // namespace
}  // namespace zephrakon::core
