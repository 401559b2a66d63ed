/*
 * Adds the shared sites' servers and phpMyAdmin's to the writer's text. Each entry point checks
 * its paths and its pool before it writes, and returns false with error_ set when one can't be
 * used. One method writes both shared servers, localhost and the one for folder names, and sends
 * their pages either to Apache or to the PHP pool. The upstreams and log formats named here were
 * written earlier in the same rendering.
 */
#include "service/web/nginx_conf.h"

namespace zephrakon::service {
using namespace core;

bool NginxConfWriter::nginx_shared_sites(const NginxSharedSites& shared)
{
    const std::optional<std::string> www = check_nginx_path(shared.www_folder);
    const std::optional<std::string> list_script = check_nginx_path(shared.list_script);
    // The pool is needed even with Apache in front, because the list page at localhost runs in it
    // and its first port names the upstream.
    if (shared.pool_ports.empty()) {
        error_ = "shared sites have no PHP pool";
        return false;
    }
    if (!www || !list_script)
        return false;
    std::string idle_log;
    if (!quote_if_set(shared.idle_log, idle_log))
        return false;
    std::string request_line;
    if (!request_line_for(shared.request_log, request_line))
        return false;
    std::optional<CertificateFiles> tls;
    if (shared.tls && !quote_certificate(shared.cert_file, shared.key_file, tls))
        return false;
    // Takes off the outer quotes so that more can be added inside them: "/srv/www" becomes
    // "/srv/www/$zephrakon_folder". Escapes stay in the text, so it must go back between double
    // quotes.
    const std::string www_unquoted = www->substr(1, www->size() - 2);

    out_ << "\n    # Shared sites\n";
    if (tls)
        redirect_server("localhost", site_url(ports(), true));
    nginx_shared_server(shared, true, www_unquoted, *list_script, idle_log, request_line, tls ? &*tls : nullptr);
    // The folder names have no certificate, so this server is plain http even when localhost has
    // TLS.
    nginx_shared_server(shared, false, www_unquoted, *list_script, idle_log, request_line, nullptr);
    // nginx prefers an exact name to a regex one. Without this server, the name of a project that
    // isn't served now would match the folder pattern and open a shared folder of that name.
    if (!shared.names_not_served.empty()) {
        for (const std::string& name : shared.names_not_served) {
            if (!check_name(name))
                return false;
        }
        out_ << "    # Projects not served now keep their names.\n"
             << "    server {\n";
        nginx_listen_lines(input_.http_port, "");
        out_ << "        server_name";
        for (const std::string& name : shared.names_not_served)
            out_ << " " << name << ".localhost";
        out_ << ";\n"
             << "        default_type text/plain;\n"
             << "        location / {\n"
             << "            return 404 \"There's no Zephrakon project at this address.\\n\";\n"
             << "        }\n"
             << "    }\n";
    }
    return true;
}

void NginxConfWriter::nginx_shared_server(const NginxSharedSites& shared, bool localhost, const std::string& www,
                                          const std::string& list_script, const std::string& idle_log,
                                          const std::string& request_line, const CertificateFiles* tls)
{
    const bool apache = shared.apache_port.has_value();
    out_ << "    server {\n";
    if (localhost && tls) {
        tls_head();
        out_ << "        server_name localhost;\n"
             << "        root \"" << www << "\";\n";
    } else if (localhost) {
        nginx_listen_lines(input_.http_port, "");
        out_ << "        server_name localhost;\n"
             << "        root \"" << www << "\";\n";
    } else {
        nginx_listen_lines(input_.http_port, "");
        // Takes one label that starts and ends with a letter or digit: my-app.localhost opens the
        // folder my-app, while a.b.localhost doesn't match and goes to the default server.
        // Projects' exact names win over this pattern.
        out_ << "        server_name \"~^(?<zephrakon_folder>[a-z0-9]([a-z0-9-]*[a-z0-9])?)\\.localhost$\";\n"
             << "        root \"" << www << "/$zephrakon_folder\";\n";
    }
    if (!request_line.empty())
        out_ << "        " << request_line;
    out_ << "        location ~* /\\.(?!well-known/) {\n"
         << "            return 404;\n"
         << "        }\n"
         << "        index index.php index.html index.htm;\n";
    const bool https = localhost && tls != nullptr;
    if (localhost) {
        out_ << "        location = / {\n";
        // Without Apache nginx looks for the index files itself; when there is none, the folder
        // gives 403 or 404 and the list page answers instead. The lone `=` makes the client see
        // the list page's status.
        if (!apache) {
            out_ << "            error_page 403 404 = @zephrakon_shared_list;\n";
        } else {
            // 418 is only a signal inside nginx: an index file in the www folder raises it, and
            // error_page passes the request to Apache.
            out_ << "            error_page 418 = @zephrakon_shared_apache;\n";
            for (const char* file : {"index.php", "index.html", "index.htm"}) {
                out_ << "            if (-f \"" << www << "/" << file << "\") {\n"
                     << "                return 418;\n"
                     << "            }\n";
            }
            // try_files needs a file name ahead of its fallback; this one is meant not to exist,
            // so the list page is reached.
            out_ << "            try_files /.zephrakon-no-index @zephrakon_shared_list;\n";
        }
        out_ << "        }\n"
             << "        location @zephrakon_shared_list {\n";
        // The script's file lies at a path of its own, so it is told the address the browser asked
        // for.
        fastcgi_params(https, "/");
        out_ << "            fastcgi_param SCRIPT_FILENAME " << list_script << ";\n"
             << "            fastcgi_pass " << pool_upstream_name(shared.pool_ports) << ";\n";
        if (!idle_log.empty()) {
            out_ << "            access_log " << idle_log << " zephrakon_idle;\n";
            if (!request_line.empty())
                out_ << "            " << request_line;
        }
        out_ << "        }\n";
        if (apache)
            nginx_proxy_location("@zephrakon_shared_apache", *shared.apache_port, idle_log, request_line);
    }
    // At localhost an unknown address is a 404, while in a folder it goes to that folder's
    // index.php, as in a project with PHP.
    if (!apache) {
        out_ << "        location / {\n"
             << (localhost ? "            try_files $uri $uri/ =404;\n"
                           : "            try_files $uri $uri/ /index.php$is_args$args;\n")
             << "        }\n";
        nginx_php_location(shared.pool_ports, https, idle_log, request_line);
    } else {
        nginx_proxy_location("/", *shared.apache_port, idle_log, request_line);
    }
    out_ << "    }\n";
}

// `location` is "/" or a named location with its @. These proxies read for 300 s and leave the
// send timeout at nginx's default.
void NginxConfWriter::nginx_proxy_location(const std::string& location, std::uint16_t port, const std::string& idle_log,
                                           const std::string& request_line)
{
    out_ << "        location " << location << " {\n";
    proxy_body(port, false);
    if (!idle_log.empty()) {
        out_ << "            access_log " << idle_log << " zephrakon_idle;\n";
        if (!request_line.empty())
            out_ << "            " << request_line;
    }
    out_ << "        }\n";
}

bool NginxConfWriter::nginx_phpmyadmin_server(const NginxPhpMyAdmin& phpmyadmin)
{
    const std::optional<std::string> root = check_nginx_path(phpmyadmin.root);
    if (!root)
        return false;
    const std::optional<std::string> signon = check_nginx_path(phpmyadmin.signon_script);
    if (!signon)
        return false;
    if (phpmyadmin.pool_ports.empty()) {
        error_ = "phpMyAdmin has no PHP pool";
        return false;
    }
    std::string idle_log;
    if (!quote_if_set(phpmyadmin.idle_log, idle_log))
        return false;
    std::optional<CertificateFiles> tls;
    if (phpmyadmin.certificate &&
        !quote_certificate(phpmyadmin.certificate->first, phpmyadmin.certificate->second, tls)) {
        return false;
    }
    out_ << "\n    # phpMyAdmin\n";
    // project_redirects covers only the projects, so phpMyAdmin has its own redirect from plain
    // http.
    if (tls)
        redirect_server("phpmyadmin.localhost", project_url("phpmyadmin", ports(), true));
    out_ << "    server {\n";
    if (tls) {
        tls_head();
    } else {
        nginx_listen_lines(input_.http_port, "");
    }
    out_ << "        server_name phpmyadmin.localhost;\n"
         << "        root " << *root << ";\n"
         << "        index index.php;\n"
         << "        add_header Referrer-Policy no-referrer always;\n"
         << "        location ~* /\\.(?!well-known/) {\n"
         << "            return 404;\n"
         << "        }\n"
         << "        location ~* ^/(setup|examples|libraries|templates|vendor|sql|test|tmp|po|locale|scripts)(/|$) {\n"
         << "            return 404;\n"
         << "        }\n"
         << "        location ~* ^/config\\. {\n"
         << "            return 404;\n"
         << "        }\n"
         << "        location = /zephrakon-signon.php {\n";
    fastcgi_params(tls.has_value(), "/zephrakon-signon.php");
    out_ << "            fastcgi_param SCRIPT_FILENAME " << *signon << ";\n"
         << "            fastcgi_pass " << pool_upstream_name(phpmyadmin.pool_ports) << ";\n";
    if (!idle_log.empty())
        out_ << "            access_log " << idle_log << " zephrakon_idle;\n";
    out_ << "        }\n"
         << "        location / {\n"
         << "            try_files $uri $uri/ =404;\n"
         << "        }\n";
    // phpMyAdmin has no request log, hence the empty line, and it keeps the default read time.
    nginx_php_location(phpmyadmin.pool_ports, tls.has_value(), idle_log, "");
    out_ << "    }\n";
    return true;
}

}  // namespace zephrakon::service
