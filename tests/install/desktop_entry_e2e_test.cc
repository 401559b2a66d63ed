// The window program's desktop entry as cmake --install writes it: its Exec line names the
// installed program whatever the prefix holds.
#include <string>

#include <gtest/gtest.h>

#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::test {
namespace {

struct EntryCase {
    const char* name;
    std::string program;
    int exit_code;
    std::string exec_line;  // the entry's Exec line, or the error
};

TEST(DesktopEntry, QuotesTheProgramAsDesktopEntriesQuote)
{
    // The path is escaped twice: once for the quoted Exec argument and once for the entry's string
    // values. A quote becomes \" and then \\", and a single backslash becomes two and then four. A
    // percent sign is doubled so that it isn't read as a field code. A line break would end the
    // Exec line and start another key, so that path is refused.
    const EntryCase cases[] = {
        {"plain", "/home/jane/.local/lib/zephrakon/Zephrakon", 0,
         R"(Exec="/home/jane/.local/lib/zephrakon/Zephrakon")"},
        {"blank", "/home/Jane Doe/lib/zephrakon/Zephrakon", 0, R"(Exec="/home/Jane Doe/lib/zephrakon/Zephrakon")"},
        {"field code", "/opt/100%/Zephrakon", 0, R"(Exec="/opt/100%%/Zephrakon")"},
        {"quote, dollar, backtick", "/opt/a\"b$c`d/Zephrakon", 0, R"(Exec="/opt/a\\"b\\$c\\`d/Zephrakon")"},
        {"backslash", "/opt/a\\b/Zephrakon", 0, R"(Exec="/opt/a\\\\b/Zephrakon")"},
        {"line break", "/opt/a\nExec=/bin/evil/Zephrakon", 1,
         "the desktop entry can't name a program whose path holds a line break:"},
    };
    TempFolder folder;
    // ${OUTPUT} is left for CMake to fill in from the -D option below, so one script serves every
    // row.
    const auto script =
        folder.write("entry.cmake",
                     "include(\"" ZEPHRAKON_SOURCE_DIR "/install/desktop_entry.cmake\")\n"
                     "zephrakon_desktop_entry(\"" ZEPHRAKON_SOURCE_DIR "/install/zephrakon.desktop.in\" "
                     "\"${OUTPUT}\")\n");
    int number = 0;
    for (const EntryCase& row : cases) {
        SCOPED_TRACE(row.name);
        // A new name for each row, so the check that a refused path leaves no file can't meet the
        // file of an earlier row.
        const auto output = folder / ("entry-" + std::to_string(++number) + ".desktop");
        // The -D options have to come before -P, or the script wouldn't see them.
        ProgramRun run = run_program(
            ZEPHRAKON_CMAKE_COMMAND,
            {"-DZEPHRAKON_WINDOW_PROGRAM=" + row.program, "-DOUTPUT=" + output.string(), "-P", script.string()}, {});
        EXPECT_EQ(run.exit_code, row.exit_code) << run.err;
        if (row.exit_code != 0) {
            EXPECT_TRUE(run.err.starts_with("CMake Error at ")) << run.err;
            EXPECT_NE(run.err.find(row.exec_line), std::string::npos) << run.err;
            EXPECT_FALSE(std::filesystem::exists(output));
            continue;
        }
        const std::string entry = read_text(output);
        EXPECT_TRUE(entry.starts_with("[Desktop Entry]\nType=Application\nName=Zephrakon\n")) << entry;
        // With a line break on both sides the whole line has to match, so anything extra around
        // the quoted path fails too.
        EXPECT_NE(entry.find("\n" + row.exec_line + "\n"), std::string::npos) << entry;
    }
}

}  // namespace
}  // namespace zephrakon::test
