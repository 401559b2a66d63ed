// The folders of a my.ini, read back by MariaDB's own option-file reader (my_print_defaults): a
// Linux file name may hold a backslash, a double quote or a hash, and the server must see each as
// it is.
#include <gtest/gtest.h>

#include "core/encodings/text_paths.h"
#include "core/mariadb/mariadb_paths.h"
#include "core/processes/child_process.h"
#include "tests/support/missing_package.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

TEST(MyIniPathsE2eTest, MariadbReadsTheFoldersAsTheyAre)
{
    if (!std::filesystem::exists("/usr/bin/my_print_defaults"))
        FAIL() << test::missing_package("mariadb-server");
    const struct {
        const char* name;
        std::string folder;
    } rows[] = {
        {"a backslash between blanks", "a \\ b"},
        {"a backslash at the end", "end\\"},
        {"double quotes", "\"quoted\""},
        {"a hash and a semicolon", "a#b;c"},
    };
    test::TempFolder temp;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::filesystem::path data = temp / row.folder;
        const MariadbPaths paths = find_mariadb(temp / ("m" + row.folder), "11.4.5", data);
        const std::filesystem::path ini = temp.write("my.ini", write_mariadb_ini(paths, 33150, false, std::nullopt));
        const test::CommandResult read = test::run_shell_command(
            "/usr/bin/my_print_defaults --defaults-file=" + shell_quote(path_to_utf8(ini)) + " mysqld 2>&1");
        EXPECT_EQ(read.exit_code, 0) << read.output;
        EXPECT_NE(read.output.find("\n--basedir=" + path_to_utf8(paths.install) + "\n"), std::string::npos)
            << read.output;
        EXPECT_NE(read.output.find("\n--datadir=" + path_to_utf8(paths.datadir) + "\n"), std::string::npos)
            << read.output;
        EXPECT_NE(read.output.find("\n--socket=" + path_to_utf8(paths.socket) + "\n"), std::string::npos)
            << read.output;
    }
}

}  // namespace
}  // namespace zephrakon::core
