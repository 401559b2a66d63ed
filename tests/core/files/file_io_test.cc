#include "core/files/file_io.h"

#include <cerrno>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/encodings/text_paths.h"
#include "platform/system_error.h"
#include "tests/support/temp_folder.h"
#include "tests/support/temporary_files.h"

namespace zephrakon::core {
namespace {

TEST(ReadFileLimited, LimitIsInclusive)
{
    test::TempFolder folder;
    auto ten = folder.write("ten", "0123456789");
    auto eleven = folder.write("eleven", "0123456789a");
    auto empty = folder.write("empty", "");
    EXPECT_EQ(read_file_limited(ten, 10), "0123456789");
    EXPECT_EQ(read_file_limited(eleven, 10), std::nullopt);
    EXPECT_EQ(read_file_limited(empty, 10), "");
    EXPECT_EQ(read_file_limited(folder / "missing", 10), std::nullopt);
    EXPECT_EQ(read_file_limited(folder.path(), 10), std::nullopt);
    std::string big(10000, 'x');
    auto large = folder.write("large", big);
    EXPECT_EQ(read_file_limited(large, 10000), big);
}

TEST(WriteFileAtomically, CreatesFoldersAndReplaces)
{
    test::TempFolder folder;
    auto target = folder / "a/b/config.json";
    auto written = write_text_file(target, "one");
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(test::read_text(target), "one");
    written = write_text_file(target, "");
    ASSERT_TRUE(written) << written.error();
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(test::read_text(target), "");
    EXPECT_FALSE(test::has_temporary_files(target.parent_path()));
}

TEST(WriteFileAtomically, SensitiveFileIsOwnerOnly)
{
    test::TempFolder folder;
    auto target = folder / "secret";
    auto written = write_sensitive_file(target, "key");
    ASSERT_TRUE(written) << written.error();
    struct stat info { };
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(WriteFileAtomically, FailedMoveKeepsTheOldTargetAndNoTemporary)
{
    test::TempFolder folder;
    auto target = folder / "taken";
    std::filesystem::create_directories(target / "inside");
    auto written = write_text_file(target, "data");
    ASSERT_FALSE(written);
    const std::string& error = written.error();
    EXPECT_TRUE(error.starts_with("can't replace " + path_to_utf8(target) + ": rename: ")) << error;
    EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
    EXPECT_FALSE(test::has_temporary_files(folder.path()));
}

TEST(WriteFileAtomically, UnwritableFolderGivesTheTemporaryInTheMessage)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes anywhere";
    test::TempFolder folder;
    auto locked = folder / "locked";
    std::filesystem::create_directories(locked);
    auto target = folder.write("locked/config.json", "old");
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    auto written = write_text_file(target, "new");
    ASSERT_FALSE(written);
    const std::string& error = written.error();
    EXPECT_TRUE(error.starts_with("can't write " + path_to_utf8(target) + ".tmp-")) << error;
    EXPECT_TRUE(error.ends_with(": open: Permission denied")) << error;
    EXPECT_EQ(test::read_text(target), "old");
}

TEST(WriteFileAtomically, ParentThatIsAFileCantBeCreated)
{
    test::TempFolder folder;
    auto file = folder.write("plain", "x");
    auto written = write_text_file(file / "child", "data");
    ASSERT_FALSE(written);
    const std::string& error = written.error();
    EXPECT_TRUE(error.starts_with("can't create " + path_to_utf8(file) + ": ")) << error;
}

TEST(SystemErrorText, StripsAndFallsBack)
{
    EXPECT_EQ(system_error_text({2, std::system_category()}), "No such file or directory");
    EXPECT_EQ(system_error_text({123456, std::system_category()}), "system error 123456");
    EXPECT_EQ(system_error_text({-5, std::system_category()}), "system error -5");
}

TEST(SystemErrorText, AFailedCallBecomesARefusalNamingWhatTheCallAndTheReason)
{
    const base::Refusal refusal = platform::SystemError::from_errno("fsync", EIO).failure("can't write /d/config.json");
    EXPECT_EQ(refusal.message, "can't write /d/config.json: fsync: Input/output error");
    EXPECT_EQ(refusal.code, "");
    EXPECT_EQ(refusal.cause, std::errc::io_error);
}

TEST(TextPaths, StrictConversions)
{
    EXPECT_THROW((void)utf8_to_path("\xC3\x28"), std::system_error);
    EXPECT_EQ(utf8_to_path("\xC3\xA9").native(), "\xC3\xA9");
    EXPECT_EQ(path_to_utf8(std::filesystem::path()), "");
    EXPECT_THROW((void)path_to_utf8(std::filesystem::path("a\xFF")), std::system_error);
    // Overlong forms and surrogates are ill-formed too.
    EXPECT_FALSE(is_valid_utf8("\xC0\xAF"));
    EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));
    EXPECT_TRUE(is_valid_utf8("\xF0\x9F\x98\x80"));
}

}  // namespace
}  // namespace zephrakon::core
