/*
 * Renders a whole nginx.conf into one string stream. nginx_conf_text runs the steps in order: the
 * fixed paths and main settings, the upstreams, the default servers with the certificate maps, the
 * redirects, then the servers of the projects, the shared sites and phpMyAdmin. The steps share
 * the input, the stream and one error message: a step that returns false has set the message, and
 * the text so far is dropped. Upstream names come from port numbers alone, so the blocks that
 * define them and the servers that use them agree. The stream is never emptied, so a writer is
 * good for one rendering.
 */
#include "service/web/nginx_conf.h"

#include <algorithm>
#include <array>
#include <set>

#include "core/encodings/text_paths.h"
#include "core/projects/project_names.h"
#include "core/settings/data_folder.h"
#include "service/web/nginx_control.h"

namespace zephrakon::service {
using namespace core;

namespace {

constexpr const char* Header =
    "# Written by Zephrakon. It is replaced whenever projects change, so edits here are lost.";
// The doubled backslash leaves \n in the file's text, and nginx turns it into a line feed when it
// reads the quoted string.
constexpr const char* NoProject = "            return 404 \"There's no Zephrakon project at this address.\\n\";";
// The upstream sources of step 3: every site, then the shared sites, then phpMyAdmin.
struct UpstreamSource {
    // Empty when the source runs no PHP pool; otherwise the first port names the pool's upstream.
    std::vector<std::uint16_t> pool_ports;
    // A project's app port or the shared sites' Apache port; phpMyAdmin has none.
    std::optional<std::uint16_t> app_port;
};

// An exact location, which nginx prefers to the `location /` beside it. It ends with a line feed
// because it is inserted between two whole lines. The id goes into nginx's quoted string
// unescaped, so it must hold no quote, backslash or $.
std::string config_id_location(const std::string& id)
{
    return "        location = /.zephrakon/config-id {\n            return 200 \"" + id + "\";\n        }\n";
}

}  // namespace

std::string port_suffix(std::uint16_t port, std::uint16_t usual)
{
    return port == usual ? std::string() : ":" + std::to_string(port);
}

std::string project_url(const std::string& name, const WebPorts& ports, bool https)
{
    if (https)
        return "https://" + name + ".localhost" + port_suffix(ports.https_port, 443);
    return "http://" + name + ".localhost" + port_suffix(ports.http_port, 80);
}

std::string site_url(const WebPorts& ports, bool https)
{
    if (https)
        return "https://localhost" + port_suffix(ports.https_port, 443);
    return "http://localhost" + port_suffix(ports.http_port, 80);
}

// The list must not be empty, since front() has no value then; callers test that first. Ports 9001
// and 9002 give zephrakon_php_9001. Lists that start with the same port count as one pool, and
// only the first one's ports are written.
std::string pool_upstream_name(const std::vector<std::uint16_t>& ports)
{
    return "zephrakon_php_" + std::to_string(ports.front());
}

// The prefix differs from a pool's, so an app and a pool can't share an upstream name.
std::string app_upstream_name(std::uint16_t port)
{
    return "zephrakon_app_" + std::to_string(port);
}

base::Result<std::string> write_nginx_conf(const NginxInput& input)
{
    NginxConfWriter writer(input);
    return writer.nginx_conf_text();
}

// An id can't be part of the text it is made from, so the text is rendered without one, named, and
// then completed. Nothing is rendered twice.
base::Result<std::string> write_nginx_conf_with_id(NginxInput& input,
                                                   const std::function<std::string(const std::string&)>& id_of)
{
    // The writer reads `input` by reference, so an id left from an earlier call would be written
    // into the text, change what id_of sees and then stand there twice.
    input.config_id.clear();
    NginxConfWriter writer(input);
    ZEPH_TRY(std::string text, writer.nginx_conf_text());
    input.config_id = id_of(text);
    // The offset was taken during the rendering and holds only while the text is unchanged, so
    // this is the first edit made to it.
    text.insert(writer.config_id_at(), config_id_location(input.config_id));
    return text;
}

// The returned text has its double quotes already and goes into a directive as it is. A later
// failure replaces an earlier message in error_.
std::optional<std::string> NginxConfWriter::check_nginx_path(const std::filesystem::path& path)
{
    std::optional<std::string> quoted = quote_conf_string(path);
    if (!quoted) {
        error_ = "nginx can't use the path " + path.string() + " (it has a $ or a control character)";
    }
    return quoted;
}

bool NginxConfWriter::check_name(const std::string& name)
{
    if (const std::optional<std::string> complaint = check_project_name(name)) {
        error_ = "the project name " + name + " can't be used: " + *complaint;
        return false;
    }
    return true;
}

// True with an empty `quoted` means there is no path to write, which callers test with empty();
// false means the path was refused and error_ says why. Clearing first keeps an old value from
// passing for this path's.
bool NginxConfWriter::quote_if_set(const std::filesystem::path& path, std::string& quoted)
{
    quoted.clear();
    if (path.empty())
        return true;
    std::optional<std::string> text = check_nginx_path(path);
    if (!text)
        return false;
    quoted = std::move(*text);
    return true;
}

// The line has no indent, because it is written both in a server and inside its locations; whoever
// writes it puts the spaces in front.
bool NginxConfWriter::request_line_for(const std::filesystem::path& log, std::string& line)
{
    if (!quote_if_set(log, line))
        return false;
    if (!line.empty())
        line = "access_log " + line + " zephrakon_requests;\n";
    return true;
}

// `quoted` is set only when both files pass. Its two members then hold conf text with the quotes
// included, so they can be written to the file but not opened as paths.
bool NginxConfWriter::quote_certificate(const std::filesystem::path& cert, const std::filesystem::path& key,
                                        std::optional<CertificateFiles>& quoted)
{
    const std::optional<std::string> cert_text = check_nginx_path(cert);
    if (!cert_text)
        return false;
    const std::optional<std::string> key_text = check_nginx_path(key);
    if (!key_text)
        return false;
    quoted = CertificateFiles{*cert_text, *key_text};
    return true;
}

void NginxConfWriter::nginx_listen_lines(std::uint16_t port, const std::string& params)
{
    out_ << "        listen 127.0.0.1:" << port << params << ";\n";
    if (input_.ipv6)
        out_ << "        listen [::1]:" << port << params << ";\n";
}

// nginx takes HTTP/2 either as a word on the listen line or as a directive of its own, depending
// on its version; the input says which one this nginx knows, and exactly one of them is written.
void NginxConfWriter::tls_head()
{
    nginx_listen_lines(input_.https_port, input_.http2_directive ? " ssl" : " ssl http2");
    if (input_.http2_directive)
        out_ << "        http2 on;\n";
}

// Collects the hosts from the three places that any_tls looks at, in the same order; the two must
// stay in step, or a TLS server could be written whose host is in neither map.
bool NginxConfWriter::certificate_maps()
{
    std::vector<std::pair<std::string, CertificateFiles>> hosts;
    const auto add = [&](const std::string& host, const CertificateFiles& files) {
        std::optional<CertificateFiles> quoted;
        if (!quote_certificate(files.first, files.second, quoted))
            return false;
        hosts.emplace_back(host, std::move(*quoted));
        return true;
    };
    for (const NginxSite& site : input_.sites) {
        if (site.certificate && !add(site.name + ".localhost", *site.certificate))
            return false;
    }
    if (input_.shared && input_.shared->tls &&
        !add("localhost", CertificateFiles{input_.shared->cert_file, input_.shared->key_file}))
        return false;
    if (input_.phpmyadmin && input_.phpmyadmin->certificate &&
        !add("phpmyadmin.localhost", *input_.phpmyadmin->certificate))
        return false;
    // One TLS context, the default server's, serves every host: nginx reads a host's files when
    // its handshake needs them, not with this file, so a test or a reload costs the same however
    // many hosts there are. A client's name only picks among these fixed paths; a name that no
    // server has is refused before any is read.
    out_ << "\n    # Each host's certificate and key, read at its handshake.\n";
    // The same list is written twice, certificates first and then keys, so both maps hold the same
    // hosts. A project shop gives a line starting with shop.localhost in each.
    for (const bool key : {false, true}) {
        out_ << "    map $ssl_server_name " << (key ? "$zephrakon_certificate_key" : "$zephrakon_certificate")
             << " {\n";
        // native() gives the stored text as it is; streaming the path itself would put a second
        // pair of quotes around it.
        for (const auto& [host, files] : hosts)
            out_ << "        " << host << " " << (key ? files.second : files.first).native() << ";\n";
        out_ << "    }\n";
    }
    out_ << "    server {\n";
    nginx_listen_lines(input_.https_port, " ssl default_server");
    out_ << "        ssl_reject_handshake on;\n"
         << "        ssl_certificate $zephrakon_certificate;\n"
         << "        ssl_certificate_key $zephrakon_certificate_key;\n"
         << "    }\n";
    return true;
}

void NginxConfWriter::redirect_server(const std::string& host, const std::string& url)
{
    out_ << "    server {\n";
    nginx_listen_lines(input_.http_port, "");
    out_ << "        server_name " << host << ";\n";
    out_ << "        return 302 " << url << "$request_uri;\n";
    out_ << "    }\n";
}

// One plain-http server sends every project that is served over https there, so a project adds a
// name to it rather than a server of its own, which nginx would set up at every test and reload.
// A request reaches it only through one of its exact names, so $host is that project's own
// <name>.localhost (names are lower case, and nginx lowers the Host it matches).
void NginxConfWriter::project_redirects()
{
    bool any = false;
    for (const NginxSite& site : input_.sites) {
        if (!site.certificate)
            continue;
        // The server is opened at the first project with a certificate, so no block without a name
        // is written when there is none.
        if (!any) {
            out_ << "\n    # The projects served over https, from plain http.\n    server {\n";
            nginx_listen_lines(input_.http_port, "");
            any = true;
        }
        // nginx adds up repeated server_name lines in a server, so each project can have its own.
        out_ << "        server_name " << site.name << ".localhost;\n";
    }
    if (any)
        out_ << "        return 302 https://$host" << port_suffix(input_.https_port, 443) << "$request_uri;\n    }\n";
}

// Decides whether the default TLS server is written. The other TLS servers carry no certificate
// lines of their own, so a false answer while one of them exists would leave it without a
// certificate.
bool NginxConfWriter::any_tls() const
{
    for (const NginxSite& site : input_.sites) {
        if (site.certificate)
            return true;
    }
    if (input_.shared && input_.shared->tls)
        return true;
    return input_.phpmyadmin && input_.phpmyadmin->certificate;
}

base::Result<std::string> NginxConfWriter::nginx_conf_text()
{
    const std::filesystem::path& web = input_.web_folder;
    const std::filesystem::path conf = input_.nginx_folder / "conf";
    const std::filesystem::path temp = web_temp_folder(web);
    // The order matters: the text below takes these by index, 0 for the pid file, 1 for the error
    // log, 2 for mime.types and 3 to 7 for the temp folders.
    const std::array<std::filesystem::path, 8> fixed = {nginx_pid_file(web),  nginx_error_log(web), conf / "mime.types",
                                                        temp / "client_body", temp / "proxy",       temp / "fastcgi",
                                                        temp / "uwsgi",       temp / "scgi"};
    std::array<std::string, 8> quoted;
    bool all_good = true;
    // Goes on after a refused path, so error_ ends up naming the last one.
    for (std::size_t i = 0; i < fixed.size(); ++i) {
        std::optional<std::string> one = check_nginx_path(fixed[i]);
        if (one) {
            quoted[i] = *one;
        } else {
            all_good = false;
        }
    }
    if (!all_good)
        return base::failed(error_);

    // `access_log off` holds for the whole http block, so requests are logged only where a server
    // or location has an access_log line of its own. Those lines name the two formats defined at
    // the end here. zephrakon_idle records nothing but the time of a request.
    out_ << Header << "\n"
         << "worker_processes 1;\n"
         // nginx stays the service's child, in the process group the service ends.
         << "daemon off;\n"
         << "pid " << quoted[0] << ";\n"
         << "error_log " << quoted[1] << " warn;\n"
         << "\n"
         << "events {\n"
         << "    worker_connections 1024;\n"
         << "}\n"
         << "\n"
         << "http {\n"
         << "    include " << quoted[2] << ";\n"
         << "    default_type application/octet-stream;\n"
         << "    server_tokens off;\n"
         << "    sendfile off;\n"
         << "    keepalive_timeout 65;\n"
         << "    client_max_body_size 512m;\n"
         << "    server_names_hash_bucket_size 128;\n"
         << "    access_log off;\n"
         << "    client_body_temp_path " << quoted[3] << ";\n"
         << "    proxy_temp_path " << quoted[4] << ";\n"
         << "    fastcgi_temp_path " << quoted[5] << ";\n"
         << "    uwsgi_temp_path " << quoted[6] << ";\n"
         << "    scgi_temp_path " << quoted[7] << ";\n"
         << "    log_format zephrakon_idle '$msec';\n"
         << "    log_format zephrakon_requests '$msec $status $request_time $request_method $request_uri';\n";
    upstreams();
    if (!default_servers())
        return base::failed(error_);
    project_redirects();
    // Project names are checked in this step, though the maps and redirects have used them
    // already; a refused name drops the whole text, so it never gets out.
    for (const NginxSite& site : input_.sites) {
        if (!nginx_project_server(site))
            return base::failed(error_);
    }
    if (input_.shared && !nginx_shared_sites(*input_.shared))
        return base::failed(error_);
    if (input_.phpmyadmin && !nginx_phpmyadmin_server(*input_.phpmyadmin))
        return base::failed(error_);
    out_ << "}\n";
    return out_.str();
}

void NginxConfWriter::upstreams()
{
    std::vector<UpstreamSource> sources;
    for (const NginxSite& site : input_.sites)
        sources.push_back({site.pool_ports, site.app_port});
    if (input_.shared)
        sources.push_back({input_.shared->pool_ports, input_.shared->apache_port});
    if (input_.phpmyadmin)
        sources.push_back({input_.phpmyadmin->pool_ports, std::nullopt});

    // nginx refuses two upstreams of the same name, so the first source with a given first port
    // writes the block and later ones share it. Two projects on ports 9001 and 9002 give one block
    // with two servers.
    std::set<std::uint16_t> pools_seen;
    for (const UpstreamSource& source : sources) {
        // The empty test must come first, since front() needs an element.
        if (source.pool_ports.empty() || !pools_seen.insert(source.pool_ports.front()).second)
            continue;
        out_ << "\n    upstream " << pool_upstream_name(source.pool_ports) << " {\n";
        for (const std::uint16_t port : source.pool_ports) {
            // With max_fails=0 nginx doesn't count failures, so a port that refused one connection
            // is still tried for the next request.
            out_ << "        server 127.0.0.1:" << port << " max_fails=0;\n";
        }
        out_ << "    }\n";
    }
    std::set<std::uint16_t> apps_seen;
    for (const UpstreamSource& source : sources) {
        if (!source.app_port || !apps_seen.insert(*source.app_port).second)
            continue;
        // Only the runner's front, a socket the service always holds: the app's own port is free
        // while it sleeps, and any local user could listen there. Enough idle connections for a
        // busy page's burst: few requests then pay a new connection through the relay.
        out_ << "\n    upstream " << app_upstream_name(*source.app_port) << " {\n"
             << "        server 127.0.0.1:" << *source.app_port << " max_fails=0;\n"
             << "        keepalive " << AppUpstreamKeepalive << ";\n"
             << "        keepalive_timeout 10s;\n"
             << "    }\n";
    }
    // Only proxy_body uses this variable, and it runs only for app ports, so no app means no map.
    // A request with an Upgrade header gets "upgrade"; for others the value is empty and nginx
    // sends no Connection header, which lets the upstream's idle connections be used again.
    if (!apps_seen.empty()) {
        out_ << "\n    map $http_upgrade $zephrakon_connection {\n"
             << "        default upgrade;\n"
             << "        \"\" \"\";\n"
             << "    }\n";
    }
}

bool NginxConfWriter::default_servers()
{
    out_ << "\n    # Addresses that aren't a project.\n"
         << "    server {\n";
    nginx_listen_lines(input_.http_port, " default_server");
    out_ << "        default_type text/plain;\n";
    // Taken whether or not an id is set, at the end of a whole line, so an id inserted later lands
    // exactly where the next lines would have written it.
    config_id_at_ = static_cast<std::size_t>(out_.tellp());
    if (!input_.config_id.empty())
        out_ << config_id_location(input_.config_id);
    out_ << "        location / {\n" << NoProject << "\n        }\n    }\n";
    // Without any TLS host this is true at once and nothing listens on the https port.
    return !any_tls() || certificate_maps();
}

// Writes one project in one of three forms: a proxy to its app port, which wins when set, plain
// files when it has no pool, or files with PHP. The root is checked in every form, even for a
// proxy, which doesn't write it.
bool NginxConfWriter::nginx_project_server(const NginxSite& site)
{
    if (!check_name(site.name))
        return false;
    const std::optional<std::string> root = check_nginx_path(site.root);
    if (!root)
        return false;
    // Serves as a yes or no from here on: the quoted files aren't written in this server, since
    // the maps have them.
    std::optional<CertificateFiles> tls;
    if (site.certificate && !quote_certificate(site.certificate->first, site.certificate->second, tls))
        return false;
    std::string idle_log;
    if (!site.pool_ports.empty() && !quote_if_set(site.idle_log, idle_log))
        return false;
    std::string request_line;
    if (!request_line_for(site.request_log, request_line))
        return false;
    const std::string host = site.name + ".localhost";

    out_ << "\n    # Project " << site.name << "\n";
    out_ << "    server {\n";
    // A project with a certificate listens on the https port only; project_redirects has its name
    // on the http port.
    if (tls) {
        tls_head();
    } else {
        nginx_listen_lines(input_.http_port, "");
    }
    out_ << "        server_name " << host << ";\n";
    if (!request_line.empty())
        out_ << "        " << request_line;
    if (site.app_port) {
        // PHP limits of 1200 s make the proxy wait 1260 s; limits of 600 s give 660, which is
        // below proxy_body's floor, so it stays at 900.
        out_ << "        location / {\n";
        // Apache's own limit follows the PHP settings of its sites: nginx waits at least as long.
        proxy_body(*site.app_port, true, site.php_limits ? site.php_limits->read_seconds + 60 : 0);
        std::string app_idle_log;
        if (!quote_if_set(site.idle_log, app_idle_log))
            return false;
        if (!app_idle_log.empty()) {
            out_ << "            access_log " << app_idle_log << " zephrakon_idle;\n";
            // An access_log inside a location replaces the server's, so the request log must be
            // named again or it would miss these requests.
            if (!request_line.empty())
                out_ << "            " << request_line;
        }
        out_ << "        }\n";
    } else {
        // Answers 404 for a file or folder whose name starts with a dot, such as /.git/config, but
        // lets /.well-known/ through. nginx takes the first regex location that matches, so this
        // must stay ahead of the PHP one.
        out_ << "        root " << *root << ";\n"
             << "        location ~* /\\.(?!well-known/) {\n"
             << "            return 404;\n"
             << "        }\n";
        if (site.pool_ports.empty()) {
            out_ << "        index index.html index.htm;\n"
                 << "        location / {\n"
                 << "            try_files $uri $uri/ =404;\n"
                 << "        }\n";
        } else {
            // An address with no file or folder goes to the project's index.php with its query:
            // /a/b?x=1 runs /index.php?x=1, and REQUEST_URI still holds the first address.
            out_ << "        index index.php index.html index.htm;\n"
                 << "        location / {\n"
                 << "            try_files $uri $uri/ /index.php$is_args$args;\n"
                 << "        }\n";
            nginx_php_location(site.pool_ports, tls.has_value(), idle_log, request_line,
                               site.php_limits.value_or(PhpFrontLimits{}).read_seconds);
        }
    }
    // Having no pool of its own stands for being behind Apache here, and leaves out the 504 page.
    if (site.php_limits)
        php_limit_pages(site.name, *site.php_limits, site.pool_ports.empty());
    out_ << "    }\n";
    return true;
}

// A project's proxy waits 900 s both ways (or longer, as given); the shared sites' Apache proxy
// reads for 300 s.
void NginxConfWriter::proxy_body(std::uint16_t port, bool project_timeouts, std::int64_t least_seconds)
{
    const std::int64_t project_seconds = std::max<std::int64_t>(900, least_seconds);
    // HTTP/1.1 is needed for kept connections and for upgrades. Host keeps the port the browser
    // sent. X-Forwarded-For is set, not added to, so a value sent by the client doesn't reach the
    // app. With buffering off, an answer sent in pieces reaches the browser as it comes.
    out_ << "            proxy_pass http://" << app_upstream_name(port) << ";\n"
         << "            proxy_http_version 1.1;\n"
         << "            proxy_set_header Host $http_host;\n"
         << "            proxy_set_header Upgrade $http_upgrade;\n"
         << "            proxy_set_header Connection $zephrakon_connection;\n"
         << "            proxy_set_header X-Forwarded-For $remote_addr;\n"
         << "            proxy_set_header X-Forwarded-Proto $scheme;\n"
         << "            proxy_set_header X-Forwarded-Host $http_host;\n"
         << "            proxy_set_header X-Forwarded-Port $server_port;\n"
         << "            proxy_buffering off;\n"
         << "            proxy_read_timeout " << (project_timeouts ? project_seconds : 300) << "s;\n";
    if (project_timeouts)
        out_ << "            proxy_send_timeout " << project_seconds << "s;\n";
}

void NginxConfWriter::fastcgi_params(bool https, std::string_view script_name)
{
    // server_name is always exact, so $host is the site's own name; the port is the one the
    // browser's address carries (none for the scheme's own).
    const std::uint16_t port = https ? input_.https_port : input_.http_port;
    // With https on 8443 HTTP_HOST becomes shop.localhost:8443; on 443 it is shop.localhost alone.
    const bool default_port = port == (https ? 443 : 80);
    // The value isn't quoted, so it must hold no space or semicolon.
    const auto param = [this](std::string_view name, std::string_view value) {
        out_ << "            fastcgi_param " << name << " " << value << ";\n";
    };
    param("QUERY_STRING", "$query_string");
    param("REQUEST_METHOD", "$request_method");
    param("CONTENT_TYPE", "$content_type");
    param("CONTENT_LENGTH", "$content_length");
    param("SCRIPT_NAME", script_name.empty() ? "$fastcgi_script_name" : script_name);
    param("REQUEST_URI", "$request_uri");
    param("DOCUMENT_URI", "$document_uri");
    param("DOCUMENT_ROOT", "$document_root");
    param("SERVER_PROTOCOL", "$server_protocol");
    param("REQUEST_SCHEME", "$scheme");
    // Left out for plain http, since PHP code commonly takes any non-empty HTTPS as a sign of TLS.
    if (https)
        param("HTTPS", "on");
    param("GATEWAY_INTERFACE", "CGI/1.1");
    param("SERVER_SOFTWARE", "nginx/$nginx_version");
    param("REMOTE_ADDR", "$remote_addr");
    param("REMOTE_PORT", "$remote_port");
    param("REMOTE_USER", "$remote_user");
    param("SERVER_ADDR", "$server_addr");
    param("SERVER_PORT", "$server_port");
    param("SERVER_NAME", "$server_name");
    // php-cgi can refuse to run a page without this, as its cgi.force_redirect check looks for it.
    param("REDIRECT_STATUS", "200");
    param("HTTP_HOST", default_port ? "$host" : "$host:$server_port");
}

// The body limit is written only when it differs from the default; otherwise the http block's own
// stands. Each named location returns the same status again, so the client still sees 413 or 504,
// now with the text. The size is shown in whole MB, rounded down: 1073741824 bytes shift to 1024.
void NginxConfWriter::php_limit_pages(const std::string& name, const PhpFrontLimits& limits, bool behind_apache)
{
    // nginx's own 413 and 504 pages name no setting; these say which one to raise, and where.
    if (limits.body_bytes != PhpFrontLimits{}.body_bytes)
        out_ << "        client_max_body_size " << limits.body_bytes << ";\n";
    out_ << "        error_page 413 @zephrakon_body_limit;\n"
         << "        location @zephrakon_body_limit {\n"
         << "            default_type text/plain;\n"
         << "            return 413 \"This request's body is larger than the PHP settings of " << name
         << " let through (" << (limits.body_bytes >> 20)
         << " MB). Raise post_max_size and upload_max_filesize, for example: zeph php " << name
         << " ini post_max_size 1G\\n\";\n"
         << "        }\n";
    if (behind_apache)
        return;  // Apache answers a PHP page that takes too long itself
    out_ << "        error_page 504 @zephrakon_time_limit;\n"
         << "        location @zephrakon_time_limit {\n"
         << "            default_type text/plain;\n"
         << "            return 504 \"PHP didn't answer within " << limits.read_seconds
         << " s, the time the web front waits (max_execution_time, and a minute above the default 300 s). Raise "
            "max_execution_time, "
            "for example: zeph php "
         << name << " ini max_execution_time 600; PHP's own messages are in the pool's php-errors.log.\\n\";\n"
         << "        }\n";
}

// /index.php/a/b is split into the script /index.php and the path info /a/b. try_files then
// answers 404 for a script that isn't on disk, so PHP is never asked for it. `read_seconds` should
// be the value php_limit_pages is given, as its 504 page quotes that number.
void NginxConfWriter::nginx_php_location(const std::vector<std::uint16_t>& ports, bool https,
                                         const std::string& idle_log, const std::string& request_line,
                                         std::int64_t read_seconds)
{
    out_ << "        location ~* [^/]\\.php(/|$) {\n"
         << "            fastcgi_split_path_info ^(.+?\\.php)(/.*)$;\n"
         << "            # try_files empties $fastcgi_path_info, so keep a copy first.\n"
         << "            set $zephrakon_path_info $fastcgi_path_info;\n"
         << "            try_files $fastcgi_script_name =404;\n";
    fastcgi_params(https, "");
    out_ << "            fastcgi_param SCRIPT_FILENAME $document_root$fastcgi_script_name;\n"
         << "            fastcgi_param PATH_INFO $zephrakon_path_info;\n"
         << "            fastcgi_pass " << pool_upstream_name(ports) << ";\n"
         << "            fastcgi_read_timeout " << read_seconds << "s;\n";
    // The idle log is named in this location and not in the server, so requests for plain files
    // don't count as use of PHP. Without it the location inherits the server's request log and
    // needs no line.
    if (!idle_log.empty()) {
        out_ << "            access_log " << idle_log << " zephrakon_idle;\n";
        if (!request_line.empty())
            out_ << "            " << request_line;
    }
    out_ << "        }\n";
}

}  // namespace zephrakon::service
