/*
 * Writes lines through a ServiceLog in a temporary folder and reads the files back from disk. Time
 * stamps differ from run to run, so the checks go by sizes, offsets and the text after the stamp.
 * One test covers path, line format and permissions, the other the move to a second file at the
 * size limit.
 */
#include "service/host/service_log.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace zephrakon::service {
namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& file)
{
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ServiceLog, LinesGoToTheDataFoldersLogsFolderWhichOnlyTheUserCanRead)
{
    test::TempFolder data;
    EXPECT_EQ(service_log_path(data.path()), data.path() / "logs" / "zephrakond.log");
    ServiceLog log(service_log_path(data.path()));
    log.write("first");
    log.write("second");
    const std::string text = read_text(log.file());
    // The 13 is "first" and "second" with their line feeds, 6 + 7, which makes 55 bytes in all. It
    // is an assert because substr(47) throws on a text shorter than 47.
    ASSERT_EQ(text.size(), 2 * 21 + 13) << text;
    EXPECT_EQ(text.substr(20, 7), " first\n");
    // The second line starts at 27 and its stamp takes 20 bytes, which puts its space at 47.
    EXPECT_EQ(text.substr(47), " second\n");
    EXPECT_EQ(fs::status(data.path() / "logs").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(log.file()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(ServiceLog, AFullLogMovesToOldAndStartsAgain)
{
    test::TempFolder data;
    // Each line is 21 bytes of time stamp and space, the text and a line feed: 27 bytes for "line1".
    ServiceLog log(data.path() / "logs" / "zephrakond.log", 60);
    log.write("line1");
    log.write("line2");
    // Two lines make 54 bytes, within the limit of 60; a third would make 81, so the move comes
    // before line3 is written.
    log.write("line3");
    log.write("line4");
    const std::string now = read_text(log.file());
    const std::string old = read_text(data.path() / "logs" / "zephrakond.log.old");
    EXPECT_EQ(now.size(), 2 * 27u) << now;
    EXPECT_NE(now.find(" line3\n"), std::string::npos) << now;
    EXPECT_NE(now.find(" line4\n"), std::string::npos) << now;
    EXPECT_EQ(old.size(), 2 * 27u) << old;
    EXPECT_NE(old.find(" line1\n"), std::string::npos) << old;
}

}  // namespace
}  // namespace zephrakon::service
