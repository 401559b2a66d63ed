/*
 * Writes archives with ZipWriter and reads them back with unpack_zip and read_zip_member, so both
 * sides must agree on names, contents and modes. The order of calls is start, then any number of
 * adds, then finish, which does the packing and can be stopped through its progress callback. Adds
 * and finish fail with "the archive isn't open" after a finish or a failed start. The last test
 * covers the choice of file names whose extension counts as stored.
 */
#include "core/archives/zip_writer.h"

#include <fstream>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/archives/zip_archive.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

namespace fs = std::filesystem;

std::span<const std::uint8_t> bytes_of(std::string_view text)
{
    // The span only borrows the text's memory, so the text must outlive it. The callers here pass
    // string literals, which last for the whole run.
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Success, or the step's refusal as the failure's text.
::testing::AssertionResult done(const base::Result<void>& step)
{
    if (step)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << step.error();
}

TEST(ZipWriter, WrittenArchiveUnpacksToTheSameFiles)
{
    test::TempFolder folder;
    auto script = folder.write("src/run.sh", "#!/bin/sh\necho hi\n");
    // Sets the execute bits so that the mode read back at the end shows whether the writer
    // recorded them and the unpacker applied them.
    fs::permissions(script, fs::perms(0755));
    std::string picture(100000, 'p');
    auto photo = folder.write("src/photo.JPG", picture);
    auto archive = folder / "backup.zip";

    ZipWriter writer;
    ASSERT_TRUE(done(writer.start(archive)));
    ASSERT_TRUE(done(writer.add_file("site/run.sh", script)));
    ASSERT_TRUE(done(writer.add_file("site/img/photo.JPG", photo)));
    ASSERT_TRUE(done(writer.add_bytes("zephrakon-backup.json", bytes_of("{\"a\":1}"))));
    ASSERT_TRUE(done(writer.add_bytes("caf\xC3\xA9/empty", {})));
    // A file that can't be read fails its own add but leaves the archive open: finish still
    // succeeds, and the four members added before it unpack.
    const auto missing = writer.add_file("missing", folder / "src/none");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().rfind("can't read " + (folder / "src/none").string() + ": ", 0), 0u) << missing.error();
    ASSERT_TRUE(done(writer.finish()));

    const auto late = writer.add_file("late", script);
    ASSERT_FALSE(late);
    EXPECT_EQ(late.error(), "the archive isn't open");
    const auto finished_again = writer.finish();
    ASSERT_FALSE(finished_again);
    EXPECT_EQ(finished_again.error(), "the archive isn't open");

    ZipOptions options;
    // Without this the unpack isn't sure to accept the é in one of the names, which is written
    // here as its two UTF-8 bytes.
    options.allow_unicode_names = true;
    auto result = unpack_zip(archive, folder / "out", {100, 1 << 20}, options);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.files, 4u);
    EXPECT_EQ(test::read_text(folder / "out/site/run.sh"), "#!/bin/sh\necho hi\n");
    EXPECT_EQ(test::read_text(folder / "out/site/img/photo.JPG"), picture);
    EXPECT_EQ(test::read_text(folder / "out/zephrakon-backup.json"), "{\"a\":1}");
    EXPECT_TRUE(fs::exists(folder / "out/caf\xC3\xA9/empty"));
    struct stat status;
    ASSERT_EQ(::stat((folder / "out/site/run.sh").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0755u);

    // A second start begins a new, empty archive.
    ASSERT_TRUE(done(writer.start(archive)));
    ASSERT_TRUE(done(writer.add_bytes("only", bytes_of("1"))));
    ASSERT_TRUE(done(writer.finish()));
    // The same path was written again, so a success with nullopt here means that nothing of the
    // first archive was left in it.
    const auto gone = read_zip_member(archive, "site/run.sh", 100);
    ASSERT_TRUE(gone) << gone.error();
    EXPECT_EQ(*gone, std::nullopt);
    const auto only = read_zip_member(archive, "only", 100);
    ASSERT_TRUE(only) << only.error();
    EXPECT_EQ(*only, "1");

    const auto unwritable = writer.start(folder / "no/such/folder/x.zip");
    ASSERT_FALSE(unwritable);
    EXPECT_EQ(unwritable.error(), "can't write " + (folder / "no/such/folder/x.zip").string());
    const auto not_open = writer.add_bytes("x", {});
    ASSERT_FALSE(not_open);
    EXPECT_EQ(not_open.error(), "the archive isn't open");
}

// A large member that compresses well barely moves the library's own progress; a stop must still be
// heard while it is packed, not only once it is done.
TEST(ZipWriter, AStopIsHeardInsideALargeMember)
{
    test::TempFolder folder;
    const fs::path zeros = folder / "zeros.bin";
    {
        std::ofstream{zeros};
    }
    // Growing an empty file to 1 GiB gives a file that reads as zeros, without writing that much
    // data first.
    fs::resize_file(zeros, std::uintmax_t(1) << 30);
    ZipWriter writer;
    ASSERT_TRUE(done(writer.start(folder / "big.zip")));
    ASSERT_TRUE(done(writer.add_file("zeros.bin", zeros)));
    constexpr int SmallMembers = 20;
    for (int index = 0; index < SmallMembers; ++index)
        ASSERT_TRUE(done(writer.add_bytes("small-" + std::to_string(index), bytes_of("small"))));
    // The first answer lets the packing begin; the next one stops it.
    std::vector<double> asked;
    // The first call returns true as one value has been noted, the second returns false. Exactly
    // two values also proves that the callback isn't asked again after it has said stop.
    EXPECT_FALSE(writer.finish([&](double done) {
        asked.push_back(done);
        return asked.size() < 2;
    }));
    ASSERT_EQ(asked.size(), 2u);
    // There are 21 members, so one finished member would be about 0.048 of the whole. A lower
    // value at the second call means that the stop came while the first, large member was still
    // being packed.
    EXPECT_LT(asked[1], 1.0 / (SmallMembers + 1));
}

TEST(ZipWriter, StoredExtensions)
{
    struct Row {
        const char* name;
        bool expected;
    };
    // Case is ignored, and the extension is what follows the last dot of the file name itself:
    // archive.tar.gz counts as gz, and the dot in docs.old belongs to a folder. A name that starts
    // with its only dot still has an extension, while a final dot with nothing after it gives
    // none.
    const Row rows[] = {
        {"img/photo.JPG", true}, {"archive.tar.gz", true}, {"docs.old/readme", false}, {"Makefile", false},
        {".woff2", true},        {"app.phar", true},       {"index.php", false},       {"a.", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(is_stored_extension(row.name), row.expected);
    }
}

}  // namespace
}  // namespace zephrakon::core
