#include "core/apache/apache_conf.h"

#include <algorithm>
#include <sstream>

#include "core/apache/apache_modules.h"
#include "core/encodings/conf_string.h"
#include "core/encodings/text_paths.h"
#include "core/projects/project_names.h"
#include "core/settings/data_folder.h"

namespace zephrakon::core {

namespace {

// No project can be named under .invalid, so this host only catches what no project answers.
constexpr std::string_view CatchAllHost = "zephrakon-catch-all.invalid";
constexpr std::string_view SharedSitesHost = "zephrakon-shared-sites.localhost";
constexpr std::size_t MostWorkers = 10;

std::string shown_path(const std::filesystem::path& path)
{
    return is_valid_utf8(path.native()) ? path.native() : std::string("(a path that isn't UTF-8)");
}

std::string unquoted(const std::string& quoted)
{
    return quoted.substr(1, quoted.size() - 2);
}

// The working object of one rendering; the first failing check refuses it.
class ApacheConfWriter {
public:
    explicit ApacheConfWriter(const ApacheSpec& spec)
        : spec_(spec)
    {
    }

    base::Result<std::string> apache_conf_text()
    {
        const std::filesystem::path apache = apache_folder(spec_.web_folder);
        const std::filesystem::path fixed[] = {spec_.server_root,
                                               apache / "httpd-{port}.pid",
                                               apache_error_log(spec_.web_folder, spec_.trace),
                                               spec_.server_root / "conf" / "mime.types",
                                               apache_empty_folder(apache),
                                               apache_run_folder(apache, "{port}")};
        std::vector<std::string> quoted;
        std::optional<base::Refusal> refused_path;  // the last path Apache can't use
        for (const std::filesystem::path& path : fixed) {
            base::Result<std::string> one = check_apache_path(path);
            quoted.push_back(one ? *one : std::string());
            if (!one)
                refused_path = std::move(one).refusal();
        }
        if (refused_path)
            return std::move(*refused_path);
        out_ << "# Written by Zephrakon. It is replaced whenever projects change, so edits here are lost.\n"
             << "ServerRoot " << quoted[0] << "\n"
             << "Listen 127.0.0.1:{port}\n"
             << "ServerName localhost\n"
             << "PidFile " << quoted[1] << "\n"
             << "DefaultRuntimeDir " << quoted[5] << "\n"
             << "ErrorLog " << quoted[2] << "\n"
             << "LogLevel " << spec_.log_level << "\n";
        const std::vector<std::string> modules = spec_.modules.empty() ? apache_fixed_modules() : spec_.modules;
        for (const std::string& module : modules) {
            ZEPH_TRY_VOID(apache_load_module(module + "_module", "mod_" + module + ".so"));
        }
        fixed_settings(quoted[3], quoted[4]);
        for (const ApacheVhost& vhost : spec_.vhosts) {
            ZEPH_TRY_VOID(apache_project_vhost(vhost));
        }
        if (spec_.shared) {
            ZEPH_TRY_VOID(apache_shared_vhosts(*spec_.shared));
        }
        if (!spec_.custom_lines.empty()) {
            out_ << "\n# Your own lines, from " << spec_.custom_source << "\n" << spec_.custom_lines;
            if (spec_.custom_lines.back() != '\n')
                out_ << "\n";
        }
        return out_.str();
    }

private:
    base::Result<std::string> check_apache_path(const std::filesystem::path& path)
    {
        // The handler's regexes quote the folder again (in \Q...\E), where '"' and '\' aren't safe.
        std::optional<std::string> quoted = quote_conf_string(path);
        if (!quoted || path_to_utf8(path).find_first_of("\"\\") != std::string::npos)
            return base::failed("Apache can't use the path " + shown_path(path) +
                                " (it has a \" or \\ or $ or a control character)");
        return std::move(*quoted);
    }

    base::Result<void> apache_load_module(const std::string& identifier, const std::string& file)
    {
        ZEPH_TRY(const std::string quoted, check_apache_path(spec_.modules_folder / file));
        out_ << "<IfModule !" << identifier << ">\n"
             << "    LoadModule " << identifier << " " << quoted << "\n"
             << "</IfModule>\n";
        return base::succeeded();
    }

    void fixed_settings(const std::string& mime_types, const std::string& empty_folder)
    {
        out_ << "TypesConfig " << mime_types << "\n"
             << "DirectoryIndex index.php index.html index.htm\n"
             << "AccessFileName .htaccess\n"
             << "UseCanonicalName Off\n"
             << "EnableSendfile Off\n"
             << "EnableMMAP Off\n"
             << "Timeout " << spec_.read_seconds << "\n"
             << "KeepAliveTimeout 15\n"
             << "ProxyTimeout " << spec_.read_seconds << "\n"
             << "LimitRequestBody 0\n"
             << "ServerTokens Prod\n"
             << "ServerSignature Off\n"
             << "ThreadsPerChild 25\n"
             << "<IfModule mpm_event_module>\n"
             << "    StartServers 1\n"
             << "    ServerLimit 2\n"
             << "    MaxRequestWorkers 50\n"
             << "    MinSpareThreads 5\n"
             << "    MaxSpareThreads 30\n"
             << "</IfModule>\n"
             << "<Directory />\n"
             << "    AllowOverride None\n"
             << "    Require all denied\n"
             << "</Directory>\n"
             << "SetEnvIf X-Forwarded-Proto \"^https$\" HTTPS=on\n"
             << "RedirectMatch 404 \"/\\.(?!well-known/)\"\n"
             << "<FilesMatch \"^\\.\">\n"
             << "    Require all denied\n"
             << "</FilesMatch>\n"
             << "<DirectoryMatch \"/\\.(?!well-known(/|$))\">\n"
             << "    Require all denied\n"
             << "</DirectoryMatch>\n"
             << "<VirtualHost 127.0.0.1:{port}>\n"
             << "    ServerName " << CatchAllHost << "\n"
             << "    DocumentRoot " << empty_folder << "\n"
             << "    <Location \"/\">\n"
             << "        Require all denied\n"
             << "    </Location>\n"
             << "</VirtualHost>\n";
    }

    void directory_block(const std::string& quoted, bool index)
    {
        out_ << "    <Directory " << quoted << ">\n"
             << "        Options FollowSymLinks\n"
             << "        AllowOverride All\n"
             << "        Require all granted\n"
             << "        CGIPassAuth On\n";
        if (index)
            out_ << "        DirectoryIndex index.php index.html index.htm\n";
        out_ << "    </Directory>\n";
    }

    base::Result<void> apache_project_vhost(const ApacheVhost& vhost)
    {
        if (const std::optional<std::string> complaint = check_project_name(vhost.name))
            return base::failed("the project name " + vhost.name + " can't be used: " + *complaint);
        ZEPH_TRY(const std::string root, check_apache_path(vhost.root));
        if (root.find('|') != std::string::npos)
            return base::failed("Apache can't use the path " + shown_path(vhost.root) + " (it has a |)");
        out_ << "\n# Project " << vhost.name << "\n"
             << "<VirtualHost 127.0.0.1:{port}>\n"
             << "    ServerName " << (vhost.https ? "https://" : "") << vhost.name << ".localhost\n"
             << "    DocumentRoot " << root << "\n";
        directory_block(root, false);
        if (!vhost.pool_ports.empty())
            apache_php_handler(vhost.pool_ports, unquoted(root));
        out_ << "</VirtualHost>\n";
        return base::succeeded();
    }

    base::Result<void> apache_shared_vhosts(const ApacheSharedSites& shared)
    {
        ZEPH_TRY(const std::string www, check_apache_path(shared.www_folder));
        if (www.find_first_of("|%") != std::string::npos)
            return base::failed("Apache can't use the path " + shown_path(shared.www_folder) + " (it has a | or %)");
        const std::string text = unquoted(www);
        out_ << "\n# Shared sites: the www folder\n"
             << "<VirtualHost 127.0.0.1:{port}>\n"
             << "    ServerName " << (shared.https ? "https://" : "") << "localhost\n"
             << "    DocumentRoot " << www << "\n";
        directory_block(www, true);
        if (!shared.pool_ports.empty())
            apache_php_handler(shared.pool_ports, text);
        out_ << "</VirtualHost>\n"
             << "\n# Shared sites: each folder at <folder>.localhost\n"
             << "<VirtualHost 127.0.0.1:{port}>\n"
             << "    ServerName " << SharedSitesHost << "\n"
             << "    ServerAlias *.localhost\n"
             << "    VirtualDocumentRoot \"" << text << "/%1\"\n";
        directory_block(www, true);
        if (!shared.pool_ports.empty())
            apache_php_handler(shared.pool_ports, text + "\\\\E/[^/]+\\\\Q");
        out_ << "</VirtualHost>\n";
        return base::succeeded();
    }

    // Each request for an existing .php file goes to one worker, by the last digit of the
    // client's port; the last worker takes what the other conditions leave.
    void apache_php_handler(const std::vector<std::uint16_t>& ports, const std::string& root)
    {
        const std::vector<std::string> classes = remote_port_classes(ports.size());
        out_ << "    <FilesMatch \"(?i)\\.php$\">\n";
        for (std::size_t i = 0; i < classes.size(); ++i) {
            const char* keyword = i == 0 ? "If" : "ElseIf";
            out_ << "        <" << keyword << " \"-f %{REQUEST_FILENAME}";
            if (i + 1 < classes.size())
                out_ << " && %{REMOTE_PORT} =~ /" << classes[i] << "$/";
            out_ << "\">\n"
                 << "            SetHandler \"proxy:fcgi://127.0.0.1:" << ports[i] << "/\"\n"
                 << "        </" << keyword << ">\n";
        }
        out_ << "    </FilesMatch>\n"
             << "    ProxyFCGIBackendType GENERIC\n"
             << "    ProxyFCGISetEnvIf \"reqenv('SCRIPT_FILENAME') =~ m#^/([A-Za-z]:/.*)$#\" SCRIPT_FILENAME \"$1\"\n"
             << "    ProxyFCGISetEnvIf \"true\" !PATH_TRANSLATED\n"
             << "    ProxyFCGISetEnvIf \"true\" !REDIRECT_URL\n"
             << "    ProxyFCGISetEnvIf \"reqenv('PATH_INFO') == reqenv('SCRIPT_FILENAME')\" !PATH_INFO\n"
             << "    ProxyFCGISetEnvIf \"reqenv('SCRIPT_NAME') =~ m#^/.*?\\\\.php(/.*)$#i\" PATH_INFO \"$1\"\n"
             << "    ProxyFCGISetEnvIf \"reqenv('SCRIPT_FILENAME') =~ m|^\\\\Q" << root
             << "\\\\E(/.*)$|i\" SCRIPT_NAME \"$1\"\n";
    }

    const ApacheSpec& spec_;
    std::ostringstream out_;
};

}  // namespace

std::filesystem::path apache_folder(const std::filesystem::path& web_folder)
{
    return web_folder / "apache";
}

std::filesystem::path apache_empty_folder(const std::filesystem::path& apache_folder)
{
    return apache_folder / "empty";
}

std::filesystem::path apache_run_folder(const std::filesystem::path& apache_folder, std::string_view port)
{
    return apache_folder / ("run-" + std::string(port));
}

std::filesystem::path apache_error_log(const std::filesystem::path& web_folder, bool trace)
{
    return web_logs_folder(web_folder) / (trace ? "apache-trace.log" : "apache-error.log");
}

std::vector<std::string> remote_port_classes(std::size_t count)
{
    count = std::clamp<std::size_t>(count, 1, MostWorkers);
    std::vector<std::string> classes;
    std::size_t low = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t high = (10 * (i + 1)) / count;
        classes.push_back("[" + std::to_string(low) + "-" + std::to_string(high - 1) + "]");
        low = high;
    }
    return classes;
}

base::Result<std::string> write_apache_conf(const ApacheSpec& spec)
{
    ApacheConfWriter writer(spec);
    return writer.apache_conf_text();
}

}  // namespace zephrakon::core
