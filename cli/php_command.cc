#include "cli/php_command.h"

#include <iomanip>
#include <string>
#include <vector>

#include "cli/command_table.h"
#include "cli/service_connection.h"
#include "cli/stopped_answering.h"
#include "client/requests.h"
#include "core/encodings/json_members.h"
#include "core/names/site_names.h"
#include "core/numbers/version.h"
#include "core/protocol/keys.h"

namespace zephrakon::cli {
namespace {

using nlohmann::json;
namespace keys = core::protocol::keys;

constexpr std::uint32_t kPhpTimeLimitMs = 60000;

void print_usage_lines(std::ostream& err)
{
    err << "Usage: zeph php <series|project> [ext <name> <on|off|default> | ini <key> <value|default>] | zeph php "
           "<series> edit\n"
           "  for example: zeph php 8.5 ini memory_limit 1G, zeph php shop ext bcmath on\n";
}

// What the command line asks for.
struct PhpRequest {
    std::string target;
    bool series = false;
    bool edit = false;
    json extensions = json::object();
    json ini = json::object();

    [[nodiscard]] bool changes() const { return !extensions.empty() || !ini.empty(); }
};

std::optional<PhpRequest> parse(const std::vector<std::string>& words)
{
    if (words.size() < 2)
        return std::nullopt;
    PhpRequest request;
    request.target = words[1];
    const auto version = core::parse_version(request.target);
    request.series = version && version->parts.size() == 2;
    if (words.size() == 5 && words[2] == "ext") {
        const std::string& state = words[4];
        if (state != "on" && state != "off" && state != "default")
            return std::nullopt;
        json value = nullptr;
        if (state != "default")
            value = request.series ? json(state == "on") : json(state);
        request.extensions[words[3]] = value;
        return request;
    }
    if (words.size() == 5 && words[2] == "ini") {
        request.ini[words[3]] = words[4] == "default" ? json(nullptr) : json(words[4]);
        return request;
    }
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
    return key.size() >= 28 ? key : key + std::string(28 - key.size(), ' ');
}

void print_series(const json& result, const std::string& target, std::ostream& out)
{
    out << "PHP " << core::text_or_empty(result, keys::Series);
    if (const std::string* version = core::text_member(result, keys::Version))
        out << " (" << *version << " installed)\n";
    else
        out << " (not installed)\n";
    std::string on_list;
    std::string off_list;
    if (const json* extensions = core::array_member(result, keys::Extensions)) {
        for (const json& extension : *extensions) {
            std::string text = core::text_or_empty(extension, keys::Name);
            if (core::bool_member(extension, keys::Missing).value_or(false))
                text += " (missing)";
            std::string& list = core::bool_member(extension, keys::On).value_or(false) ? on_list : off_list;
            list += (list.empty() ? "" : " ") + text;
        }
    }
    out << "  extensions on:  " << on_list << "\n";
    if (core::bool_member(result, keys::ExtensionsFixed).value_or(false))
        out << "  (these come with this PHP build and can't be changed here)\n";
    else if (!off_list.empty())
        out << "  extensions off: " << off_list << "\n";
    out << "  php.ini:\n";
    const json* changed = core::object_member(result, keys::Changed);
    if (const json* ini = core::object_member(result, keys::Ini)) {
        for (const auto& [key, value] : ini->items()) {
            out << "    " << padded(key) << (value.is_string() ? value.get<std::string>() : value.dump());
            if (changed != nullptr && changed->contains(key))
                out << "  (changed)";
            out << "\n";
        }
    }
    out << "  custom.ini:     " << core::text_or_empty(result, keys::CustomIni);
    if (!core::bool_member(result, keys::CustomIniExists).value_or(false))
        out << " (none yet: zeph php " << target << " edit)";
    out << "\n";
    std::string users;
    if (const json* used_by = core::array_member(result, keys::UsedBy)) {
        for (const json& name : *used_by) {
            const std::string text = name.is_string() ? name.get<std::string>() : std::string();
            users += (users.empty() ? "" : ", ") + core::site_user_name(text);
        }
    }
    out << "  used by:        " << (users.empty() ? "nothing" : users) << "\n";
    if (const json* problems = core::array_member(result, keys::Problems)) {
        for (const json& problem : *problems)
            out << "  problem: " << (problem.is_string() ? problem.get<std::string>() : problem.dump()) << "\n";
    }
}

void print_project(const json& project, std::ostream& out)
{
    const std::string name = core::text_or_empty(project, keys::Name);
    json wants = project.is_object() ? project.value(keys::Wants, json::object()) : json::object();
    if (!wants.is_object())
        wants = json::object();
    if (core::bool_member(wants, keys::Php).has_value())
        out << name << ": PHP is off (\"php\": false in its zephrakon.json)\n";
    std::string version = "default";
    if (const std::string* php = core::text_member(wants, keys::Php);
        php != nullptr && !php->empty() && *php != "newest")
        version = *php;
    out << name << ": PHP " << version << "'s settings, with these changes (in its zephrakon.json):\n";
    std::string extensions;
    if (const json* list = core::array_member(wants, keys::Extensions)) {
        for (const json& extension : *list)
            extensions += (extensions.empty() ? "" : " ") + (extension.is_string() ? extension.get<std::string>() : "");
    }
    out << "  extensions: " << (extensions.empty() ? "no changes" : extensions) << "\n";
    const auto ini = wants.find(keys::PhpIni);
    out << "  php.ini:    " << (ini == wants.end() ? "no changes" : "") << "\n";
    if (const json* members = core::object_member(wants, keys::PhpIni)) {
        for (const auto& [key, value] : members->items())
            out << "    " << padded(key) << (value.is_string() ? value.get<std::string>() : value.dump()) << "\n";
    }
}

}  // namespace

int php_command(const CommandLine& line, Console& console)
{
    const auto request = parse(line.words);
    if (!request) {
        print_usage_lines(console.err);
        return ExitUsage;
    }
    auto service = connect_or_start_service(kPhpTimeLimitMs, console.err);
    if (!service)
        return ExitFailed;
    const std::string& target = request->target;
    if (request->edit) {
        const auto reply = service->call(client::requests::php_custom_ini(target));
        if (!reply || !reply->ok)
            return print_stopped_answering(reply, console.err);
        console.out << core::text_or_empty(reply->result, keys::Path) << "\n"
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
        print_series(reply->result, target, console.out);
        return ExitDone;
    }
    if (request->changes()) {
        const auto reply = service->call(client::requests::project_php(target, request->extensions, request->ini));
        if (!reply || !reply->ok)
            return print_stopped_answering(reply, console.err);
        print_project(reply->result, console.out);
        return ExitDone;
    }
    const auto reply = service->call(client::requests::projects_list());
    if (!reply || !reply->ok)
        return print_stopped_answering(reply, console.err);
    const json projects =
        reply->result.is_object() ? reply->result.value(keys::Projects, json::array()) : json::array();
    if (projects.is_array()) {
        for (const json& project : projects) {
            if (core::text_or_empty(project, keys::Name) == target) {
                print_project(project, console.out);
                return ExitDone;
            }
        }
    }
    console.err << "There's no project called " << target << " (a PHP series is two numbers, such as 8.5)\n";
    return ExitFailed;
}

}  // namespace zephrakon::cli
