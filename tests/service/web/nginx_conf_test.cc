// The generated nginx.conf: its fixed head, one server per project by kind, shared upstreams, TLS
// servers and refusals of paths and names nginx can't take.
#include "service/web/nginx_conf.h"

#include <gtest/gtest.h>

namespace zephrakon::service {
using namespace core;

namespace {

// The least the writer needs: no projects, no shared sites and no phpMyAdmin. Neither port is the
// usual one, so both show up in listen lines and redirects.
NginxInput base_input()
{
    NginxInput input;
    input.nginx_folder = "/opt/nginx";
    input.web_folder = "/data/web";
    input.http_port = 8080;
    input.https_port = 8443;
    return input;
}

// Moves on by one character after each find, so overlapping matches count too. A longer word that
// contains the piece also counts, which several expectations below rely on.
std::size_t count(const std::string& text, const std::string& piece)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++found;
    return found;
}

TEST(NginxConfTest, EmptyInputIsTheHeadAndTheDefaultServer)
{
    const base::Result<std::string> text = write_nginx_conf(base_input());
    ASSERT_TRUE(text) << text.error();
    // Everything before the http block is compared as a whole. If that block were missing, substr
    // would return the entire text and the comparison would fail.
    EXPECT_EQ(text->substr(0, text->find("http {")),
              "# Written by Zephrakon. It is replaced whenever projects change, so edits here are lost.\n"
              "worker_processes 1;\n"
              "daemon off;\n"
              "pid \"/data/web/nginx.pid\";\n"
              "error_log \"/data/web/logs/nginx-error.log\" warn;\n"
              "\n"
              "events {\n"
              "    worker_connections 1024;\n"
              "}\n"
              "\n");
    EXPECT_NE(text->find("    include \"/opt/nginx/conf/mime.types\";\n"), std::string::npos);
    EXPECT_NE(text->find("    client_body_temp_path \"/data/web/temp/client_body\";\n"), std::string::npos);
    // The doubled backslash leaves \n as two characters in the file, which nginx turns into a
    // newline in its answer. The closing braces at the end show that nothing follows this server.
    EXPECT_NE(text->find("\n    # Addresses that aren't a project.\n    server {\n"
                         "        listen 127.0.0.1:8080 default_server;\n        default_type text/plain;\n"
                         "        location / {\n"
                         "            return 404 \"There's no Zephrakon project at this address.\\n\";\n"
                         "        }\n    }\n}\n"),
              std::string::npos);
    // Parts that serve a particular kind of project stay out until a project needs them:
    // upstreams, the upgrade map, the TLS default server, the id's answer and the certificate
    // maps.
    EXPECT_EQ(count(*text, "upstream"), 0U);
    EXPECT_EQ(count(*text, "map $http_upgrade"), 0U);
    EXPECT_EQ(count(*text, "ssl_reject_handshake"), 0U);
    EXPECT_EQ(count(*text, "config-id"), 0U);
    EXPECT_EQ(count(*text, "zephrakon_certificate"), 0U);
}

// One static project over https, two PHP projects on the same pool and two apps, so that both
// sharing and separation show in one text.
TEST(NginxConfTest, ProjectsByKind)
{
    NginxInput input = base_input();
    input.ipv6 = true;
    // Selects the older spelling, where HTTP/2 is a word on the listen line. nginx won't start on
    // a directive it doesn't know, so the separate one must then be absent.
    input.http2_directive = false;
    input.config_id = "0123456789abcdef";
    // The fields are filled by position: after the root come the pool's ports, the idle log, the
    // certificate, the app's port and the request log. A field added in the middle of NginxSite
    // would shift these values.
    input.sites.push_back({"alpha",
                           "/home/u/alpha",
                           {},
                           {},
                           CertificateFiles{"/c/alpha.pem", "/c/alpha.key"},
                           std::nullopt,
                           "/data/web/logs/sites/alpha.log",
                           std::nullopt});
    input.sites.push_back({"beta",
                           "/home/u/beta/public",
                           {9100, 9101},
                           "/data/web/pools/idle.log",
                           std::nullopt,
                           std::nullopt,
                           "",
                           std::nullopt});
    // Has the same ports as beta, so the two have to share an upstream.
    input.sites.push_back({"gamma", "/home/u/gamma", {9100, 9101}, {}, std::nullopt, std::nullopt, "", std::nullopt});
    input.sites.push_back({"delta", "/home/u/delta", {}, {}, std::nullopt, 9300, "", std::nullopt});
    input.sites.push_back({"epsilon", "/home/u/epsilon", {}, {}, std::nullopt, 9301, "", std::nullopt});
    const base::Result<std::string> text = write_nginx_conf(input);
    ASSERT_TRUE(text) << text.error();
    // One upstream per pool's first port, one per app port, and the map that proxies need.
    EXPECT_EQ(count(*text, "upstream zephrakon_php_9100 {"), 1U);
    EXPECT_EQ(count(*text, "upstream zephrakon_app_9300 {"), 1U);
    // An app's upstream keeps enough idle connections that a burst of requests reuses them.
    EXPECT_NE(text->find("    upstream zephrakon_app_9300 {\n        server 127.0.0.1:9300 max_fails=0;\n"
                         "        keepalive 32;\n        keepalive_timeout 10s;\n    }\n"),
              std::string::npos);
    // Every app is reached through its runner's front alone, whose socket the service holds.
    EXPECT_NE(text->find("    upstream zephrakon_app_9301 {\n        server 127.0.0.1:9301 max_fails=0;\n"
                         "        keepalive 32;\n        keepalive_timeout 10s;\n    }\n"),
              std::string::npos);
    // Two apps are proxied, yet the map stands once, as it belongs to the http block and serves
    // all proxies.
    EXPECT_EQ(count(*text, "map $http_upgrade $zephrakon_connection {"), 1U);
    // The running nginx can be asked for this id, which tells which configuration it has loaded.
    EXPECT_NE(text->find("            return 200 \"0123456789abcdef\";\n"), std::string::npos);
    // One TLS default server holds every host's files, which nginx reads at that host's handshake;
    // a name no server has is refused.
    EXPECT_NE(text->find("    # Each host's certificate and key, read at its handshake.\n"
                         "    map $ssl_server_name $zephrakon_certificate {\n"
                         "        alpha.localhost \"/c/alpha.pem\";\n    }\n"
                         "    map $ssl_server_name $zephrakon_certificate_key {\n"
                         "        alpha.localhost \"/c/alpha.key\";\n    }\n"
                         "    server {\n"
                         "        listen 127.0.0.1:8443 ssl default_server;\n        listen [::1]:8443 ssl "
                         "default_server;\n        ssl_reject_handshake on;\n"
                         "        ssl_certificate $zephrakon_certificate;\n"
                         "        ssl_certificate_key $zephrakon_certificate_key;\n    }\n"),
              std::string::npos);
    // The piece is also part of ssl_certificate_key, so the default server's two lines make up the
    // count of 2. alpha's own server must therefore have neither.
    EXPECT_EQ(count(*text, "ssl_certificate"), 2U);
    // alpha has a certificate, so its plain http address just redirects. The port is written out
    // because it isn't 443.
    EXPECT_NE(text->find("    server {\n        listen 127.0.0.1:8080;\n        listen [::1]:8080;\n"
                         "        server_name alpha.localhost;\n"
                         "        return 302 https://$host:8443$request_uri;\n"),
              std::string::npos);
    // alpha's own https server carries no certificate lines, since the files come through the
    // default server's maps. The request log is here because alpha names one.
    EXPECT_NE(text->find("        listen 127.0.0.1:8443 ssl http2;\n        listen [::1]:8443 ssl http2;\n"
                         "        server_name alpha.localhost;\n"
                         "        access_log \"/data/web/logs/sites/alpha.log\" zephrakon_requests;\n"
                         "        root \"/home/u/alpha\";\n"),
              std::string::npos);
    EXPECT_EQ(count(*text, "http2 on;"), 0U);
    // A static project has no script to fall back on, so a path that is neither a file nor a
    // folder ends in 404.
    EXPECT_NE(text->find("        index index.html index.htm;\n        location / {\n"
                         "            try_files $uri $uri/ =404;\n"),
              std::string::npos);
    // beta sets no limits, so the read timeout is 300 seconds. Its idle log is written from the
    // PHP location, next to the pass to the shared upstream.
    EXPECT_NE(text->find("            fastcgi_pass zephrakon_php_9100;\n            fastcgi_read_timeout 300s;\n"
                         "            access_log \"/data/web/pools/idle.log\" zephrakon_idle;\n"),
              std::string::npos);
    EXPECT_NE(text->find("            proxy_pass http://zephrakon_app_9300;\n"), std::string::npos);
    EXPECT_NE(text->find("            proxy_send_timeout 900s;\n"), std::string::npos);
    // Equal inputs give equal texts.
    const base::Result<std::string> again = write_nginx_conf(input);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *text);
}

// Plain http reaches a project served over https only through the one server that sends it there,
// which names every such project and no other.
TEST(NginxConfTest, OneServerRedirectsEveryHttpsProject)
{
    // On port 443 the redirect leaves the port out, as browsers assume it for https.
    const struct {
        std::uint16_t https_port;
        const char* redirect;
    } rows[] = {{8443, "        return 302 https://$host:8443$request_uri;\n"},
                {443, "        return 302 https://$host$request_uri;\n"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.https_port);
        NginxInput input = base_input();
        input.https_port = row.https_port;
        for (const char* name : {"alpha", "beta", "gamma"}) {
            const std::string stem = name;
            std::optional<CertificateFiles> tls;
            // beta stays without a certificate between two projects that have one, so the writer
            // has to skip it and still gather its neighbours.
            if (stem != "beta")
                tls = CertificateFiles{"/c/" + stem + ".pem", "/c/" + stem + ".key"};
            input.sites.push_back({stem, "/home/u/" + stem, {}, {}, tls, std::nullopt, "", std::nullopt});
        }
        const base::Result<std::string> text = write_nginx_conf(input);
        ASSERT_TRUE(text) << text.error();
        // alpha and gamma are both redirected, yet by a single server. Repeating the block per
        // project would give 2.
        EXPECT_EQ(count(*text, "return 302"), 1U);
        EXPECT_NE(text->find(std::string("    # The projects served over https, from plain http.\n    server {\n"
                                         "        listen 127.0.0.1:8080;\n"
                                         "        server_name alpha.localhost;\n"
                                         "        server_name gamma.localhost;\n") +
                             row.redirect + "    }\n"),
                  std::string::npos);
        // beta is plain http: its own server answers there, and no other server names it.
        EXPECT_EQ(count(*text, "server_name beta.localhost;"), 1U);
        EXPECT_NE(text->find("        listen 127.0.0.1:8080;\n        server_name beta.localhost;\n"),
                  std::string::npos);
        // Once in the redirecting server and once in alpha's own https server.
        EXPECT_EQ(count(*text, "server_name alpha.localhost;"), 2U);
    }
    // Without a project on https there is nothing to redirect to, so the redirecting server must
    // be left out entirely.
    NginxInput plain = base_input();
    plain.sites.push_back({"beta", "/home/u/beta", {}, {}, std::nullopt, std::nullopt, "", std::nullopt});
    const base::Result<std::string> text = write_nginx_conf(plain);
    ASSERT_TRUE(text) << text.error();
    EXPECT_EQ(count(*text, "return 302"), 0U);
}

// The id names the text without its answer, and the text with it is the one a rendering with that
// id gives.
TEST(NginxConfTest, TheIdGoesWhereARenderingWithItPutsIt)
{
    NginxInput input = base_input();
    input.sites.push_back({"alpha",
                           "/home/u/alpha",
                           {9100},
                           {},
                           CertificateFiles{"/c/a.pem", "/c/a.key"},
                           std::nullopt,
                           "/data/web/logs/sites/alpha.log",
                           std::nullopt});
    // An id from an earlier rendering. It must not leak into the text the callback gets, or the
    // new id would depend on the old one.
    input.config_id = "left over";
    NginxInput without_id = input;
    without_id.config_id.clear();
    const base::Result<std::string> unnamed = write_nginx_conf(without_id);
    ASSERT_TRUE(unnamed) << unnamed.error();
    std::string named_text;
    // The callback gets the text rendered without an id and returns the id to use. An id can't be
    // part of the text it's computed from, so this has to be a step between two forms of the same
    // text.
    const base::Result<std::string> named = write_nginx_conf_with_id(input, [&](const std::string& text) {
        named_text = text;
        return std::string("0123456789abcdef");
    });
    ASSERT_TRUE(named) << named.error();
    // The callback saw exactly what a rendering with an empty id gives, in spite of the leftover
    // value.
    EXPECT_EQ(named_text, *unnamed);
    // The function changes its input: the caller's config_id now holds the new id. A later
    // write_nginx_conf with the same input therefore gives the same text again.
    EXPECT_EQ(input.config_id, "0123456789abcdef");
    const base::Result<std::string> direct = write_nginx_conf(input);
    ASSERT_TRUE(direct) << direct.error();
    EXPECT_EQ(*named, *direct);
    EXPECT_EQ(count(*named, "return 200 \"0123456789abcdef\";"), 1U);
}

// Each row has one bad value in an otherwise usable input, and the refusal must name that value. A
// refused input gives no text at all.
TEST(NginxConfTest, RefusesPathsAndNamesNginxCantTake)
{
    struct Row {
        const char* name;
        NginxSite site;
        std::string web_folder;
        const char* error;
    };
    // A $ starts a variable in nginx and so can't stand for itself in a path. A bad web folder
    // spoils several paths at once, of which temp/scgi is the one reported. In "\x01x" the escape
    // ends before the x, since x isn't a hex digit.
    const Row rows[] = {
        {"dollar in a root",
         {"alpha", "/home/u/a$b", {}, {}, std::nullopt, std::nullopt, "", std::nullopt},
         "/data/web",
         "nginx can't use the path /home/u/a$b (it has a $ or a control character)"},
        {"dollar in a certificate",
         {"alpha", "/a", {}, {}, CertificateFiles{"/c/$x", "/c/k"}, std::nullopt, "", std::nullopt},
         "/data/web",
         "nginx can't use the path /c/$x (it has a $ or a control character)"},
        {"upper-case name",
         {"Alpha", "/a", {}, {}, std::nullopt, std::nullopt, "", std::nullopt},
         "/data/web",
         "the project name Alpha can't be used: the name may use only a-z, 0-9 and - (it becomes <name>.localhost)"},
        {"bad web folder names the last fixed path",
         {"alpha", "/a", {}, {}, std::nullopt, std::nullopt, "", std::nullopt},
         "/data/we\x01x",
         "nginx can't use the path /data/we\x01x/temp/scgi (it has a $ or a control character)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NginxInput input = base_input();
        input.web_folder = row.web_folder;
        input.sites.push_back(row.site);
        const base::Result<std::string> refused = write_nginx_conf(input);
        // Stops here on success, because error() has a meaning only for a refusal.
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(), row.error);
    }
}

// Checks the two built-in sites together, first as they come out, then with a folder name that
// needs escaping, and last with an empty PHP pool for each.
TEST(NginxConfTest, SharedSitesAndPhpMyAdmin)
{
    NginxInput input = base_input();
    NginxSharedSites shared;
    shared.www_folder = "/home/u/www";
    shared.list_script = "/data/web/shared/shared-sites-list.php";
    shared.pool_ports = {9100};
    shared.tls = true;
    shared.cert_file = "/c/localhost.pem";
    shared.key_file = "/c/localhost.key";
    // Names that the shared sites must not answer for; they get a server of their own below.
    shared.names_not_served = {"alpha", "beta"};
    input.shared = shared;
    NginxPhpMyAdmin phpmyadmin{"/rt/phpmyadmin",
                               "/data/phpmyadmin/zephrakon-signon.php",
                               {9100},
                               {},
                               CertificateFiles{"/c/phpmyadmin.pem", "/c/phpmyadmin.key"}};
    input.phpmyadmin = phpmyadmin;
    const base::Result<std::string> text = write_nginx_conf(input);
    ASSERT_TRUE(text) << text.error();
    // The shared sites and phpMyAdmin use the same pool here, so the rule of one upstream per
    // first port holds across them as well.
    EXPECT_EQ(count(*text, "upstream zephrakon_php_9100 {"), 1U);
    // The target is the fixed name localhost, not $host as in the projects' redirect, because this
    // server has a single name.
    EXPECT_NE(text->find("        server_name localhost;\n        return 302 https://localhost:8443$request_uri;\n"),
              std::string::npos);
    EXPECT_NE(text->find("        root \"/home/u/www/$zephrakon_folder\";\n"), std::string::npos);
    // When a folder gives 403 or 404, the request goes on to the named location for the list
    // instead of ending in nginx's own error page.
    EXPECT_NE(text->find("            error_page 403 404 = @zephrakon_shared_list;\n"), std::string::npos);
    EXPECT_NE(text->find("        server_name alpha.localhost beta.localhost;\n"), std::string::npos);
    // The script is a fixed path, so it runs whatever the requested address says.
    EXPECT_NE(text->find("            fastcgi_param SCRIPT_FILENAME \"/data/phpmyadmin/zephrakon-signon.php\";\n"),
              std::string::npos);
    // localhost's and phpMyAdmin's files come through the default TLS server too.
    EXPECT_NE(text->find("    map $ssl_server_name $zephrakon_certificate {\n"
                         "        localhost \"/c/localhost.pem\";\n"
                         "        phpmyadmin.localhost \"/c/phpmyadmin.pem\";\n    }\n"),
              std::string::npos);
    EXPECT_NE(text->find("        phpmyadmin.localhost \"/c/phpmyadmin.key\";\n"), std::string::npos);
    // Two more https hosts add lines to the maps but no certificate directives, so the count stays
    // at 2.
    EXPECT_EQ(count(*text, "ssl_certificate"), 2U);

    // A backslash and a double quote are file-name characters: escaped as nginx reads a quoted word.
    input.shared->www_folder = "/home/u/a \\ \"b\"";
    const base::Result<std::string> escaped = write_nginx_conf(input);
    ASSERT_TRUE(escaped) << escaped.error();
    EXPECT_NE(escaped->find("        root \"/home/u/a \\\\ \\\"b\\\"/$zephrakon_folder\";\n"), std::string::npos);
    // The plain www folder is a root of its own too, and it needs the same escaping as the one
    // with the variable.
    EXPECT_NE(escaped->find("        root \"/home/u/a \\\\ \\\"b\\\"\";\n"), std::string::npos);

    // Two things are wrong at once: there is no pool, and the new folder has a $. The missing pool
    // is what gets reported, so it takes precedence over the path.
    input.shared->pool_ports.clear();
    input.shared->www_folder = "/home/u/w$w";
    const base::Result<std::string> no_shared_pool = write_nginx_conf(input);
    ASSERT_FALSE(no_shared_pool);
    EXPECT_EQ(no_shared_pool.error(), "shared sites have no PHP pool");
    // Takes the bad folder away together with the shared sites, so that phpMyAdmin's empty pool is
    // the sole reason left for a refusal.
    input.shared.reset();
    input.phpmyadmin->pool_ports.clear();
    const base::Result<std::string> no_phpmyadmin_pool = write_nginx_conf(input);
    ASSERT_FALSE(no_phpmyadmin_pool);
    EXPECT_EQ(no_phpmyadmin_pool.error(), "phpMyAdmin has no PHP pool");
}

// Follows one PHP project over https through three sets of ports and limits, and checks the
// request parameters, the timeouts and the pages shown when a limit is hit.
TEST(NginxConfTest, PhpGetsItsOwnParametersWithTheAddressesPortAndLimitsFromItsSettings)
{
    // $host has no port in it, so the port is added to HTTP_HOST unless it's 443; otherwise PHP
    // would build addresses that lead to the wrong port. In the last row 1ULL << 30 is 1073741824
    // bytes, or 1 GiB, and 660 seconds are a max_execution_time of 600 plus a minute.
    const struct {
        const char* name;
        std::uint16_t https_port;
        std::optional<PhpFrontLimits> limits;
        const char* host;          // HTTP_HOST's value
        const char* body_line;     // the server's client_max_body_size line; empty: none
        const char* read_timeout;  // fastcgi_read_timeout's value
    } rows[] = {
        {"a port of its own, the default limits", 8443, PhpFrontLimits{}, "$host:$server_port", "", "300s"},
        {"the usual port", 443, PhpFrontLimits{}, "$host", "", "300s"},
        {"raised limits", 8443, PhpFrontLimits{660, 1ULL << 30}, "$host:$server_port",
         "        client_max_body_size 1073741824;\n", "660s"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        NginxInput input = base_input();
        input.https_port = row.https_port;
        NginxSite site;
        // Set by name and not by position, so this site doesn't depend on the order of the fields.
        site.name = "shop";
        site.root = "/home/u/shop";
        site.pool_ports = {9100};
        site.certificate = CertificateFiles{"/c/shop.pem", "/c/shop.key"};
        site.php_limits = row.limits;
        input.sites.push_back(site);
        const base::Result<std::string> text = write_nginx_conf(input);
        ASSERT_TRUE(text) << text.error();
        // Nothing of the runtime's fastcgi_params, whose HTTP_HOST may drop the port.
        EXPECT_EQ(count(*text, "fastcgi_params"), 0U);
        EXPECT_EQ(count(*text, "fastcgi_param HTTP_HOST "), 1U);
        EXPECT_NE(text->find(std::string("            fastcgi_param HTTP_HOST ") + row.host + ";\n"),
                  std::string::npos);
        EXPECT_NE(text->find("            fastcgi_param SERVER_PORT $server_port;\n"), std::string::npos);
        // Tells PHP that the request came over TLS. nginx ends the TLS connection itself, so PHP
        // couldn't see it otherwise.
        EXPECT_EQ(count(*text, "fastcgi_param HTTPS on;"), 1U);
        EXPECT_NE(text->find("            fastcgi_param SCRIPT_NAME $fastcgi_script_name;\n"), std::string::npos);
        EXPECT_NE(text->find(std::string("            fastcgi_read_timeout ") + row.read_timeout + ";\n"),
                  std::string::npos);
        // One mention is there whatever the limits are. A raised body limit adds the server's own
        // line, which makes two.
        EXPECT_EQ(count(*text, "client_max_body_size"), row.body_line[0] == '\0' ? 1U : 2U);
        if (row.body_line[0] != '\0') {
            EXPECT_NE(text->find(row.body_line), std::string::npos);
        }
        // nginx's own 413 and 504 pages give way to ones that name the setting to raise.
        EXPECT_NE(text->find("        error_page 413 @zephrakon_body_limit;\n"), std::string::npos);
        // The command in the text names the project, here shop, so it can be copied as it stands.
        EXPECT_NE(text->find("Raise post_max_size and upload_max_filesize, for example: zeph php shop ini "
                             "post_max_size 1G\\n\";\n"),
                  std::string::npos);
        EXPECT_NE(text->find("        error_page 504 @zephrakon_time_limit;\n"), std::string::npos);
        // The seconds in the message must be the ones nginx really waits: 300 for the default
        // limits and 660 for the raised ones. Every row fills limits, which is why it's read here
        // without a check.
        EXPECT_NE(
            text->find(
                std::string("\"PHP didn't answer within ") + std::to_string(row.limits->read_seconds) +
                " s, the time the web front waits (max_execution_time, and a minute above the default 300 s). Raise "
                "max_execution_time, for example: zeph php shop ini max_execution_time 600;"),
            std::string::npos);
    }
}

TEST(NginxConfTest, AddressesLeaveOutTheUsualPorts)
{
    EXPECT_EQ(project_url("alpha", WebPorts{80, 443, false}, true), "https://alpha.localhost");
    EXPECT_EQ(project_url("alpha", WebPorts{8080, 8443, true}, true), "https://alpha.localhost:8443");
    EXPECT_EQ(project_url("alpha", WebPorts{80, 443, false}, false), "http://alpha.localhost");
    // site_url takes no project name and gives the address of localhost itself, under the same
    // port rule.
    EXPECT_EQ(site_url(WebPorts{8080, 8443, true}, false), "http://localhost:8080");
}

}  // namespace
}  // namespace zephrakon::service
