#include "cli/shared_command.h"

#include <string>

#include "cli/command_table.h"
#include "cli/current_folder.h"
#include "cli/service_connection.h"
#include "cli/stopped_answering.h"
#include "client/requests.h"
#include "core/encodings/json_members.h"
#include "core/encodings/text_paths.h"
#include "core/files/lexical_path.h"
#include "core/protocol/keys.h"

namespace zephrakon::cli {
namespace {

using nlohmann::json;
namespace keys = core::protocol::keys;

constexpr std::uint32_t kSharedTimeLimitMs = 60000;
constexpr std::uint32_t kLoginTimeLimitMs = 120000;

constexpr std::string_view kUsage = "Usage: zeph shared [on|off] | zeph shared php <version|newest> | zeph shared web "
                                    "<apache|nginx> | zeph shared dir <folder|default> | zeph shared db "
                                    "<version|none> | zeph shared login [--show]\n";

enum class Form { show, change, login, usage, login_usage };

struct SharedRequest {
    Form form = Form::usage;
    json change = json::object();
    bool show_password = false;
};

SharedRequest parse(const CommandLine& line)
{
    const auto& words = line.words;
    SharedRequest request;
    if (words.size() == 1) {
        request.form = Form::show;
    } else if (words.size() == 2) {
        if (words[1] == "on" || words[1] == "off") {
            request.form = Form::change;
            request.change[std::string(keys::On)] = words[1] == "on";
        } else if (words[1] == "login") {
            request.form = Form::login;
        }
    } else if (words.size() == 3) {
        const std::string& word = words[1];
        const std::string& value = words[2];
        request.form = Form::change;
        if (word == "php") {
            request.change[std::string(keys::Php)] = value == "newest" ? json(nullptr) : json(value);
        } else if (word == "web") {
            request.change[std::string(keys::Web)] = value;
        } else if (word == "dir") {
            json folder = nullptr;
            if (value != "default") {
                const std::filesystem::path& given = line.paths[2];
                folder = core::path_to_utf8(
                    core::lexically_normal_path(given.is_absolute() ? given : current_folder() / given));
            }
            request.change[std::string(keys::Dir)] = folder;
        } else if (word == "db") {
            request.change[std::string(keys::Database)] = value == "none" ? json(nullptr) : json("mariadb-" + value);
        } else if (word == "login") {
            request.form = value == "--show" ? Form::login : Form::login_usage;
            request.show_password = value == "--show";
        } else {
            request.form = Form::usage;
        }
    }
    return request;
}

void print_shared(const json& result, std::ostream& out)
{
    out << "Shared sites: " << (core::bool_member(result, keys::On).value_or(false) ? "on" : "off") << "\n";
    out << "  www folder: " << core::text_or(result, keys::Dir, "(none)") << "\n";
    const bool has_php = result.is_object() && result.contains(keys::Php);
    out << "  PHP:        " << (has_php ? core::text_or_empty(result, keys::Php) : "newest installed") << "\n";
    out << "  web server: " << core::text_or_empty(result, keys::Web) << "\n";
    const bool has_database = result.is_object() && result.contains(keys::Database);
    out << "  database:   "
        << (has_database ? core::text_or_empty(result, keys::Database) + "  (zeph shared login)" : std::string("none"))
        << "\n";
    std::string address;
    const json status = result.is_object() ? result.value(keys::Status, json()) : json();
    if (status.is_object()) {
        address = core::text_or_empty(status, keys::Address);
        if (!address.empty())
            out << "  address:    " << address << "/\n";
        if (const auto* missing = core::member(status, keys::Missing)) {
            std::string texts;
            if (missing->is_array()) {
                for (const json& text : *missing)
                    texts += (texts.empty() ? "" : ", ") + (text.is_string() ? text.get<std::string>() : text.dump());
            }
            out << "  needs:      " << texts << " (zeph install ...)\n";
        }
        if (status.contains(keys::Problem))
            out << "  problem:    " << core::text_or_empty(status, keys::Problem) << "\n";
    }
    const json folders = result.is_object() ? result.value(keys::Folders, json::array()) : json::array();
    const bool none = !folders.is_array() || folders.empty();
    if (none) {
        if (core::bool_member(result, keys::On).value_or(false))
            out << "\nThe www folder is empty. Put a folder with an index.php or index.html in it.\n";
        return;
    }
    // Everything after "http://localhost" is the port part that <name>.localhost shares.
    const std::string port_part = address.size() > 16 ? address.substr(16) : std::string();
    out << "\n";
    for (const json& folder : folders) {
        const std::string name = core::text_or_empty(folder, keys::Name);
        const std::string kind = core::text_or_empty(folder, keys::Kind);
        out << "  " << name;
        if (kind == "node" || kind == "python") {
            out << "  (" << (kind == "node" ? "Node.js" : "Python")
                << " app: it needs its own server; add it as a project: zeph add)";
        } else if (!address.empty()) {
            out << "  " << address << "/" << name << "/";
            if (folder.is_object() && folder.contains(keys::Clash))
                out << "  (" << name << ".localhost is the project " << core::text_or_empty(folder, keys::Clash) << ")";
            else if (core::bool_member(folder, keys::Host).value_or(false))
                out << "  http://" << name << ".localhost" << port_part;
        }
        out << "\n";
    }
}

int show_login(client::ServiceClient& service, bool show_password, Console& console)
{
    const auto reply = service.call(client::requests::shared_login());
    if (!reply || !reply->ok)
        return print_stopped_answering(reply, console.err);
    const json& result = reply->result;
    console.out << "Shared sites' database login (MariaDB):\n"
                << "  host:     " << core::text_or_empty(result, keys::Host) << "\n"
                << "  port:     " << core::int64_member_wrapped(result, keys::Port).value_or(0) << "\n"
                << "  user:     " << core::text_or_empty(result, keys::User) << "\n"
                << "  password: "
                << (show_password ? core::text_or_empty(result, keys::Password) : "(hidden; add --show)") << "\n"
                << "  database: " << core::text_or_empty(result, keys::Database) << ", or any name starting with "
                << core::text_or_empty(result, keys::Prefix) << " (it can create them)\n";
    return ExitDone;
}

}  // namespace

int shared_command(const CommandLine& line, Console& console)
{
    const SharedRequest request = parse(line);
    if (request.form == Form::usage) {
        console.err << kUsage;
        return ExitUsage;
    }
    if (request.form == Form::login_usage) {
        console.err << "Usage: zeph shared login [--show]\n";
        return ExitUsage;
    }
    auto service =
        connect_or_start_service(request.form == Form::login ? kLoginTimeLimitMs : kSharedTimeLimitMs, console.err);
    if (!service)
        return ExitFailed;
    if (request.form == Form::login)
        return show_login(*service, request.show_password, console);
    const auto reply = request.form == Form::show
        ? service->call(client::requests::shared_settings())
        : service->call(client::requests::shared_settings_change(request.change));
    if (!reply || !reply->ok)
        return print_stopped_answering(reply, console.err);
    print_shared(reply->result, console.out);
    return ExitDone;
}

}  // namespace zephrakon::cli
