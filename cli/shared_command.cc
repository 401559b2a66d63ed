#include "cli/shared_command.h"

#include <string>

#include "cli/command_table.h"
#include "cli/current_folder.h"
#include "cli/service_connection.h"
#include "cli/stopped_answering.h"
#include "client/requests.h"
#include "client/shared_sites.h"
#include "core/encodings/text_paths.h"
#include "core/files/lexical_path.h"

namespace zephrakon::cli {
namespace {

constexpr std::uint32_t SharedTimeLimitMs = 60000;
constexpr std::uint32_t LoginTimeLimitMs = 120000;

constexpr std::string_view SharedUsage =
    "Usage: zeph shared [on|off] | zeph shared php <version|newest> | zeph shared web "
    "<apache|nginx> | zeph shared dir <folder|default> | zeph shared db "
    "<version|none> | zeph shared login [--show]\n";

enum class Form { show, change, login, usage, login_usage };

struct SharedRequest {
    Form form = Form::usage;
    std::optional<client::Request> change;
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
            request.change = client::requests::shared_on(words[1] == "on");
        } else if (words[1] == "login") {
            request.form = Form::login;
        }
    } else if (words.size() == 3) {
        const std::string& word = words[1];
        const std::string& value = words[2];
        request.form = Form::change;
        if (word == "php") {
            request.change = client::requests::shared_php(value == "newest" ? std::nullopt : std::optional(value));
        } else if (word == "web") {
            request.change = client::requests::shared_web(value);
        } else if (word == "dir") {
            std::optional<std::string> folder;
            if (value != "default") {
                const std::filesystem::path& given = line.paths[2];
                folder = core::path_to_utf8(
                    core::lexically_normal_path(given.is_absolute() ? given : current_folder() / given));
            }
            request.change = client::requests::shared_folder(folder);
        } else if (word == "db") {
            request.change = client::requests::shared_database(value == "none" ? std::nullopt : std::optional(value));
        } else if (word == "login") {
            request.form = value == "--show" ? Form::login : Form::login_usage;
            request.show_password = value == "--show";
        } else {
            request.form = Form::usage;
        }
    }
    return request;
}

void print_shared(const client::SharedSettings& shared, std::ostream& out)
{
    out << "Shared sites: " << (shared.on ? "on" : "off") << "\n";
    out << "  www folder: " << shared.dir.value_or("(none)") << "\n";
    out << "  PHP:        " << shared.php.value_or("newest installed") << "\n";
    out << "  web server: " << shared.web << "\n";
    out << "  database:   " << (shared.database ? *shared.database + "  (zeph shared login)" : std::string("none"))
        << "\n";
    const std::string& address = shared.address;
    if (!address.empty())
        out << "  address:    " << address << "/\n";
    if (shared.missing) {
        std::string texts;
        for (const std::string& text : *shared.missing)
            texts += (texts.empty() ? "" : ", ") + text;
        out << "  needs:      " << texts << " (zeph install ...)\n";
    }
    if (shared.problem)
        out << "  problem:    " << *shared.problem << "\n";
    if (shared.folders.empty()) {
        if (shared.on)
            out << "\nThe www folder is empty. Put a folder with an index.php or index.html in it.\n";
        return;
    }
    // Everything after "http://localhost" is the port part that <name>.localhost shares.
    const std::string port_part = address.size() > 16 ? address.substr(16) : std::string();
    out << "\n";
    for (const client::SharedFolder& folder : shared.folders) {
        const std::string& name = folder.name;
        const std::string& kind = folder.kind;
        out << "  " << name;
        if (kind == "node" || kind == "python") {
            out << "  (" << (kind == "node" ? "Node.js" : "Python")
                << " app: it needs its own server; add it as a project: zeph add)";
        } else if (!address.empty()) {
            out << "  " << address << "/" << name << "/";
            if (folder.clash)
                out << "  (" << name << ".localhost is the project " << *folder.clash << ")";
            else if (folder.host)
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
    const client::SharedLogin login = client::read_shared_login(reply->result);
    console.out << "Shared sites' database login (MariaDB):\n"
                << "  host:     " << login.host << "\n"
                << "  port:     " << login.port << "\n"
                << "  user:     " << login.user << "\n"
                << "  password: " << (show_password ? login.password : "(hidden; add --show)") << "\n"
                << "  database: " << login.database << ", or any name starting with " << login.prefix
                << " (it can create them)\n";
    return ExitDone;
}

}  // namespace

int shared_command(const CommandLine& line, Console& console)
{
    const SharedRequest request = parse(line);
    if (request.form == Form::usage) {
        console.err << SharedUsage;
        return ExitUsage;
    }
    if (request.form == Form::login_usage) {
        console.err << "Usage: zeph shared login [--show]\n";
        return ExitUsage;
    }
    auto service =
        connect_or_start_service(request.form == Form::login ? LoginTimeLimitMs : SharedTimeLimitMs, console.err);
    if (!service)
        return ExitFailed;
    if (request.form == Form::login)
        return show_login(*service, request.show_password, console);
    const auto reply = request.form == Form::show ? service->call(client::requests::shared_settings())
                                                  : service->call(*request.change);
    if (!reply || !reply->ok)
        return print_stopped_answering(reply, console.err);
    print_shared(client::read_shared_settings(reply->result), console.out);
    return ExitDone;
}

}  // namespace zephrakon::cli
