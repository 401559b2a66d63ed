/*
 * Turns the words after "zeph php" into one request to the service and prints the reply as
 * indented text. parse settles what the words alone can settle, so a malformed command line ends
 * before a connection is made. php_command then chooses the call from the request's flags, edit
 * first, then series, then changes, and hands the reply through its reader in client to
 * print_series or print_project. A changing call is answered by the settings themselves, so
 * showing and changing share the same printing.
 */
#include "cli/php_command.h"

#include <iomanip>
#include <string>
#include <vector>

#include "cli/command_table.h"
#include "cli/service_connection.h"
#include "cli/stopped_answering.h"
#include "client/php_replies.h"
#include "client/requests.h"
#include "core/names/site_names.h"
#include "core/numbers/version.h"

namespace zephrakon::cli {
namespace {

using nlohmann::json;

constexpr std::uint32_t PhpTimeLimitMs = 60000;

void print_usage_lines(std::ostream& err)
{
    err << "Usage: zeph php <series|project> [ext <name> <on|off|default> | ini <key> <value|default>] | zeph php "
           "<series> edit\n"
           "  for example: zeph php 8.5 ini memory_limit 1G, zeph php shop ext bcmath on\n";
}

// What the command line asks for.
struct PhpRequest {
    // The word as typed; it is sent as the series or the project name without being rewritten.
    std::string target;
    bool series = false;
    bool edit = false;
    // Maps an extension or php.ini name to its new value, where null asks for the default again.
    // parse puts at most one entry in one of the two objects.
    json extensions = json::object();
    json ini = json::object();

    // Counts members, not values: an entry holding null, from "default", is still a change and
    // must be sent.
    [[nodiscard]] bool changes() const { return !extensions.empty() || !ini.empty(); }
};

// Gives nothing for every form it doesn't know, which the caller answers with the usage lines.
// Names and values are not checked here beyond the extension state word.
std::optional<PhpRequest> parse(const std::vector<std::string>& words)
{
    if (words.size() < 2)
        return std::nullopt;
    PhpRequest request;
    request.target = words[1];
    const auto version = core::parse_version(request.target);
    // Two version parts make a series, so 8.5 is one, while a text with three parts or none is
    // taken as a project name. A project whose name reads as two numbers can't be reached, since
    // the series wins.
    request.series = version && version->parts.size() == 2;
    if (words.size() == 5 && words[2] == "ext") {
        const std::string& state = words[4];
        if (state != "on" && state != "off" && state != "default")
            return std::nullopt;
        // Stays null for "default"; a default-made json would be null too, but here the null is
        // the message.
        json value = nullptr;
        // A series takes a boolean and a project takes the word: "on" becomes true for 8.5 and the
        // string "on" for shop.
        if (state != "default")
            value = request.series ? json(state == "on") : json(state);
        request.extensions[words[3]] = value;
        return request;
    }
    if (words.size() == 5 && words[2] == "ini") {
        // The word "default" is reserved for the reset, so it can't be set as a literal value.
        // Anything else goes as a string, 1G as "1G" and 0 as "0".
        request.ini[words[3]] = words[4] == "default" ? json(nullptr) : json(words[4]);
        return request;
    }
    // Only a series has the file that edit points to; "zeph php shop edit" falls through to the
    // usage lines.
    if (words.size() == 3 && words[2] == "edit" && request.series) {
        request.edit = true;
        return request;
    }
    if (words.size() == 2)
        return request;
    return std::nullopt;
}

std::string padded(const std::string& key)
{
    // The test keeps the unsigned subtraction from wrapping round for long keys. memory_limit has
    // 12 characters and gets 16 blanks.
    return key.size() >= 28 ? key : key + std::string(28 - key.size(), ' ');
}

void print_ini(const std::vector<client::PhpIniLine>& ini, std::ostream& out)
{
    for (const client::PhpIniLine& line : ini)
        out << "    " << padded(line.key) << line.value << (line.changed ? "  (changed)" : "") << "\n";
}

void print_series(const client::PhpSeriesSettings& settings, const std::string& target, std::ostream& out)
{
    out << "PHP " << settings.series;
    if (settings.version)
        out << " (" << *settings.version << " installed)\n";
    else
        out << " (not installed)\n";
    std::string on_list;
    std::string off_list;
    for (const client::PhpExtension& extension : settings.extensions) {
        // One loop fills both lists: the reference picks the list, and a blank goes in front of
        // each name but the first.
        std::string& list = extension.on ? on_list : off_list;
        list += (list.empty() ? "" : " ") + extension.name + (extension.missing ? " (missing)" : "");
    }
    out << "  extensions on:  " << on_list << "\n";
    // With a fixed set of extensions the off list is left out altogether, even when it has names,
    // because none of them could be switched on.
    if (settings.extensions_fixed)
        out << "  (these come with this PHP build and can't be changed here)\n";
    else if (!off_list.empty())
        out << "  extensions off: " << off_list << "\n";
    out << "  php.ini:\n";
    print_ini(settings.ini, out);
    out << "  custom.ini:     " << settings.custom_ini;
    // The hint repeats the series as the user typed it, so the command can be copied as it stands.
    if (!settings.custom_ini_exists)
        out << " (none yet: zeph php " << target << " edit)";
    out << "\n";
    std::string users;
    for (const std::string& name : settings.used_by)
        users += (users.empty() ? "" : ", ") + core::site_user_name(name);
    out << "  used by:        " << (users.empty() ? "nothing" : users) << "\n";
    for (const std::string& problem : settings.problems)
        out << "  problem: " << problem << "\n";
}

void print_project(const client::ProjectPhp& project, std::ostream& out)
{
    const std::string& name = project.name;
    // No return here: the project's own changes are still listed while PHP is off.
    if (project.php_off)
        out << name << ": PHP is off (\"php\": false in its zephrakon.json)\n";
    out << name << ": PHP " << project.version << "'s settings, with these changes (in its zephrakon.json):\n";
    std::string extensions;
    for (const std::string& extension : project.extensions)
        extensions += (extensions.empty() ? "" : " ") + extension;
    out << "  extensions: " << (extensions.empty() ? "no changes" : extensions) << "\n";
    out << "  php.ini:    " << (project.has_ini ? "" : "no changes") << "\n";
    print_ini(project.ini, out);
}

}  // namespace

int php_command(const CommandLine& line, Console& console)
{
    const auto request = parse(line.words);
    if (!request) {
        print_usage_lines(console.err);
        return ExitUsage;
    }
    auto service = connect_or_start_service(PhpTimeLimitMs, console.err);
    if (!service)
        return ExitFailed;
    const std::string& target = request->target;
    if (request->edit) {
        // Only the path is asked for and printed; no editor is started.
        const auto reply = service->call(client::requests::php_custom_ini(target));
        if (!reply || !reply->ok)
            return print_stopped_answering(reply, console.err);
        console.out << client::read_custom_ini_path(reply->result) << "\n"
                    << "Your lines there are added after Zephrakon's settings in every php.ini for PHP " << target
                    << ";\n"
                    << "PHP restarts with them within a few seconds of saving.\n";
        return ExitDone;
    }
    if (request->series) {
        const auto reply = request->changes()
            ? service->call(client::requests::php_series_change(target, request->extensions, request->ini))
            : service->call(client::requests::php_series(target));
        if (!reply || !reply->ok)
            return print_stopped_answering(reply, console.err);
        print_series(client::read_php_series(reply->result), target, console.out);
        return ExitDone;
    }
    if (request->changes()) {
        const auto reply = service->call(client::requests::project_php(target, request->extensions, request->ini));
        if (!reply || !reply->ok)
            return print_stopped_answering(reply, console.err);
        print_project(client::read_project_php(reply->result), console.out);
        return ExitDone;
    }
    // Showing a project has no request of its own, so the whole list is fetched and searched for
    // the name.
    const auto reply = service->call(client::requests::projects_list());
    if (!reply || !reply->ok)
        return print_stopped_answering(reply, console.err);
    if (const std::optional<client::ProjectPhp> project = client::find_project_php(reply->result, target)) {
        print_project(*project, console.out);
        return ExitDone;
    }
    // A mistyped series, such as a version with three parts, ends up here as an unknown project,
    // hence the words about two numbers.
    console.err << "There's no project called " << target << " (a PHP series is two numbers, such as 8.5)\n";
    return ExitFailed;
}

}  // namespace zephrakon::cli
