/*
 * Runs a table of command lines through the argument parser and compares every parsed field, so a
 * row also catches side effects on options it isn't about. Unknown or malformed arguments raise no
 * error; they leave the defaults in place.
 */
#include "window/shell/window_arguments.h"

#include <gtest/gtest.h>

namespace zephrakon::window {
namespace {

TEST(WindowArguments, Parse)
{
    // The longest accepted instance name has 37 characters; 38 is one too many and gives an empty
    // name, not a shortened one.
    const std::string name37(37, 'a');
    const std::string name38(38, 'a');
    // An instance value is consumed even if it is refused: "Dev" is dropped and --tray after it
    // still counts. A following option is not taken as the value. A backup path needs at least one
    // character before .zip, in either case, must not look like an option, and the last one wins.
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        bool tray;
        std::string instance;
        std::string backup_path;
        bool uninstall;
    } rows[] = {
        {"nothing", {}, false, "", "", false},
        {"tray and instance", {"--tray", "--instance", "dev"}, true, "dev", "", false},
        {"instance followed by an option", {"--instance", "--tray"}, true, "", "", false},
        {"instance with a capital is consumed and dropped", {"--instance", "Dev", "--tray"}, true, "", "", false},
        {"37 characters kept", {"--instance", name37}, false, name37, "", false},
        {"38 characters dropped", {"--instance", name38}, false, "", "", false},
        {"empty instance is consumed", {"--instance", "", "--uninstall"}, false, "", "", true},
        {"instance at the end", {"--instance"}, false, "", "", false},
        {".zip alone is ignored", {".zip"}, false, "", "", false},
        {"five characters in capitals", {"A.ZIP"}, false, "", "A.ZIP", false},
        {"an option ending in .zip", {"--x.zip"}, false, "", "", false},
        {"the second zip wins", {"/a/one.zip", "/b/two.zip"}, false, "", "/b/two.zip", false},
        {"options are lower case", {"--TRAY", "--Uninstall"}, false, "", "", false},
        {"short arguments are ignored", {"abc", "x"}, false, "", "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const WindowArguments parsed = parse_window_arguments(row.arguments);
        EXPECT_EQ(parsed.tray, row.tray);
        EXPECT_EQ(parsed.instance, row.instance);
        EXPECT_EQ(parsed.backup_path, row.backup_path);
        EXPECT_EQ(parsed.uninstall, row.uninstall);
    }
}

}  // namespace
}  // namespace zephrakon::window
