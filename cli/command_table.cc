/*
 * Maps the first command word to a function, runs it and turns an escaping exception into an exit
 * code. run_command walks the constant table Commands from the top, and run_command_guarded wraps
 * it in the catch-all. Commands whose functions take other parameters are reached through small
 * row functions, which drop the command word or read the flag first.
 */
#include "cli/command_table.h"

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "cli/backup_commands.h"
#include "cli/check_command.h"
#include "cli/db_command.h"
#include "cli/env_command.h"
#include "cli/php_command.h"
#include "cli/project_commands.h"
#include "cli/runtime_commands.h"
#include "cli/service_commands.h"
#include "cli/shared_command.h"
#include "cli/shims_command.h"
#include "cli/studio_command.h"
#include "cli/trust_commands.h"
#include "cli/usage.h"
#include "cli/use_command.h"

namespace zephrakon::cli {
namespace {

using CommandFunction = int (*)(const CommandLine& line, Console& console);

// The words after the command word.
std::vector<std::string> arguments_of(const CommandLine& line)
{
    // Needs at least one word, or begin() + 1 would pass the end. run_command ensures it, because
    // a row runs only after the first word matched. For `zeph stop now` the result holds just
    // "now".
    return {line.words.begin() + 1, line.words.end()};
}

int status_row(const CommandLine& line, Console& console)
{
    // Only the bare word or exactly one "--json" is accepted: `zeph status --json x` has three
    // words, so as_json is false and the usage line follows.
    const bool as_json = line.words.size() == 2 && line.words[1] == "--json";
    if (line.words.size() > 1 && !as_json) {
        console.err << "Usage: zeph status [--json]\n";
        return ExitUsage;
    }
    return status_command(as_json, console.out, console.err);
}

int service_row(const CommandLine& line, Console& console)
{
    return service_command(arguments_of(line), console.out, console.err);
}

int stop_row(const CommandLine& line, Console& console)
{
    return stop_command(arguments_of(line), console.out, console.err);
}

// Some words are commands only when nothing follows them; with more words they are unknown.
enum class Arguments { any, none };

// The word is a view and owns nothing, so a row must name text that outlives the table, as the
// string literals do.
struct CommandRow {
    std::string_view word;
    Arguments arguments;
    CommandFunction run;
};

// Compared with the first word in this order. A command's own usage errors are its own business.
constexpr CommandRow Commands[] = {
    {"help", Arguments::any, help_command},         {"--help", Arguments::any, help_command},
    {"-h", Arguments::any, help_command},           {"version", Arguments::any, version_command},
    {"--version", Arguments::any, version_command}, {"status", Arguments::any, status_row},
    {"start", Arguments::any, start_command},       {"stop", Arguments::any, stop_row},
    {"service", Arguments::any, service_row},       {"runtimes", Arguments::any, runtimes_command},
    {"install", Arguments::any, install_command},   {"uninstall", Arguments::any, uninstall_command},
    {"projects", Arguments::any, projects_command}, {"add", Arguments::any, add_command},
    {"remove", Arguments::any, remove_command},     {"backup", Arguments::any, backup_command},
    {"restore", Arguments::any, restore_command},   {"rename", Arguments::any, rename_command},
    {"use", Arguments::any, use_command},           {"shared", Arguments::any, shared_command},
    {"php", Arguments::any, php_command},           {"db", Arguments::none, db_command},
    {"env", Arguments::any, env_command},           {"check", Arguments::any, check_command},
    {"shims", Arguments::any, shims_row},           {"trust", Arguments::none, trust_command},
    {"untrust", Arguments::none, untrust_command},  {"studio", Arguments::any, studio_command},
};

}  // namespace

int run_command(const CommandLine& line, Console& console)
{
    // Must come before front(), which is undefined on an empty vector. `zeph` alone therefore
    // shows the help and returns its code.
    if (line.words.empty())
        return help_command(line, console);
    const std::string& word = line.words.front();
    for (const CommandRow& row : Commands) {
        if (row.word != word)
            continue;
        // Leaves the search instead of trying further rows, which leads to the unknown-command
        // message: `zeph db list` reports "db" as unknown and gives ExitUsage, while `zeph db`
        // runs.
        if (row.arguments == Arguments::none && line.words.size() > 1)
            break;
        return row.run(line, console);
    }
    console.err << "Unknown command: " << word << "\n\n";
    print_usage(console.err);
    return ExitUsage;
}

int run_command_guarded(const CommandLine& line, Console& console)
{
    try {
        return run_command(line, console);
    } catch (const std::exception& failure) {
        console.err << "Zephrakon: unexpected error: " << failure.what() << "\n";
    } catch (...) {
        console.err << "Zephrakon: unexpected error\n";
    }
    // Reached only from the two handlers, since the try block returns the command's own code.
    return ExitFailed;
}

}  // namespace zephrakon::cli
