// Paths as php.ini values, read back by Debian's php: a Linux file name may hold a backslash, a
// double quote or a dollar sign, and PHP must see each of them as it is.
#include <gtest/gtest.h>

#include "core/encodings/text_paths.h"
#include "core/php/php_ini_text.h"
#include "core/processes/child_process.h"
#include "tests/support/missing_package.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

TEST(PhpIniPathsE2eTest, PhpReadsEveryPathAsItIs)
{
    if (!std::filesystem::exists("/usr/bin/php8.2"))
        FAIL() << test::missing_package("php8.2-cli");
    const struct {
        const char* name;
        std::string path;
    } rows[] = {
        {"a backslash between blanks", "/home/u/a \\ b/php.log"}, {"a backslash at the end", "/home/u/end\\"},
        {"double quotes", "/home/u/\"quoted\"/php.log"},          {"a variable's look", "/home/u/${HOME}/$x/php.log"},
        {"a semicolon and a hash", "/home/u/a;b#c/php.log"},
    };
    test::TempFolder folder;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::filesystem::path ini = folder.write("php.ini", "error_log = " + ini_path_text(row.path) + "\n");
        const test::CommandResult read =
            test::run_shell_command("env -i PHP_INI_SCAN_DIR= /usr/bin/php8.2 -c " + shell_quote(path_to_utf8(ini)) +
                                    " -r 'echo ini_get(\"error_log\");' 2>&1");
        EXPECT_EQ(read.exit_code, 0) << read.output;
        EXPECT_EQ(read.output, row.path);
    }
}

}  // namespace
}  // namespace zephrakon::core
