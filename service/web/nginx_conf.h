#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/result/result.h"
#include "core/encodings/conf_string.h"
#include "service/web/nginx_input.h"
#include "service/web/web_ports.h"

// The text of nginx.conf: every project at <name>.localhost, the shared sites at localhost and
// <folder>.localhost, phpMyAdmin at phpmyadmin.localhost, on loopback only. All or nothing: a path
// or name that can't be used gives no text and says why. Writes no file.
namespace zephrakon::service {

// The idle connections each nginx worker keeps to an app's front port.
inline constexpr int AppUpstreamKeepalive = 32;

// The whole file, or refused with the message of the last failing check.
[[nodiscard]] base::Result<std::string> write_nginx_conf(const NginxInput& input);

// The whole file with its id in one rendering: `id_of` names the text without the id's location
// (the default server's answer to /.zephrakon/config-id), which is then put in its place, so the
// text is the one write_nginx_conf gives for `input` with that id, which is set in `input`.
[[nodiscard]] base::Result<std::string> write_nginx_conf_with_id(
    NginxInput& input, const std::function<std::string(const std::string&)>& id_of);

// "https://<name>.localhost[:<https port>]" or "http://<name>.localhost[:<http port>]".
[[nodiscard]] std::string project_url(const std::string& name, const WebPorts& ports, bool https);
// "https://localhost[:<https port>]" or "http://localhost[:<http port>]".
[[nodiscard]] std::string site_url(const WebPorts& ports, bool https);
// Empty for the usual port, else ":<port>".
[[nodiscard]] std::string port_suffix(std::uint16_t port, std::uint16_t usual);
[[nodiscard]] std::string pool_upstream_name(const std::vector<std::uint16_t>& ports);
[[nodiscard]] std::string app_upstream_name(std::uint16_t port);

// One rendering's working state; lives only for a call of write_nginx_conf.
class NginxConfWriter {
public:
    explicit NginxConfWriter(const NginxInput& input)
        : input_(input)
    {
    }

    [[nodiscard]] base::Result<std::string> nginx_conf_text();
    // Where the id's location goes in a text rendered without an id.
    [[nodiscard]] std::size_t config_id_at() const { return config_id_at_; }

private:
    [[nodiscard]] std::optional<std::string> check_nginx_path(const std::filesystem::path& path);
    [[nodiscard]] bool check_name(const std::string& name);
    // An empty path gives an empty text; otherwise as check_nginx_path.
    [[nodiscard]] bool quote_if_set(const std::filesystem::path& path, std::string& quoted);
    // The request log's access_log line (with its line feed), empty for no log.
    [[nodiscard]] bool request_line_for(const std::filesystem::path& log, std::string& line);
    [[nodiscard]] bool quote_certificate(const std::filesystem::path& cert, const std::filesystem::path& key,
                                         std::optional<CertificateFiles>& quoted);
    void nginx_listen_lines(std::uint16_t port, const std::string& params);
    // The listen lines of a TLS server; its certificate comes through the default TLS server.
    void tls_head();
    // The maps from each TLS host to its certificate and key files, and the default TLS server
    // that uses them; false when a path can't be used.
    [[nodiscard]] bool certificate_maps();
    void redirect_server(const std::string& host, const std::string& url);
    void project_redirects();
    [[nodiscard]] bool nginx_project_server(const NginxSite& site);
    // `least_seconds`: a project's proxy waits at least that long (for the Apache backend's PHP).
    void proxy_body(std::uint16_t port, bool project_timeouts, std::int64_t least_seconds = 0);
    // Every FastCGI parameter a PHP page gets, written here rather than taken from the runtime's
    // fastcgi_params, whose HTTP_HOST differs between nginx builds. `script_name` empty: the
    // script's own.
    void fastcgi_params(bool https, std::string_view script_name);
    void nginx_php_location(const std::vector<std::uint16_t>& ports, bool https, const std::string& idle_log,
                            const std::string& request_line,
                            std::int64_t read_seconds = core::PhpFrontLimits{}.read_seconds);
    // The project's body limit when its PHP settings raise it, and pages for nginx's 413 and 504
    // that name the setting to raise.
    void php_limit_pages(const std::string& name, const core::PhpFrontLimits& limits, bool behind_apache);
    [[nodiscard]] bool nginx_shared_sites(const NginxSharedSites& shared);
    void nginx_shared_server(const NginxSharedSites& shared, bool localhost, const std::string& www,
                             const std::string& list_script, const std::string& idle_log,
                             const std::string& request_line, const CertificateFiles* tls);
    void nginx_proxy_location(const std::string& location, std::uint16_t port, const std::string& idle_log,
                              const std::string& request_line);
    [[nodiscard]] bool nginx_phpmyadmin_server(const NginxPhpMyAdmin& phpmyadmin);
    void upstreams();
    [[nodiscard]] bool default_servers();
    [[nodiscard]] bool any_tls() const;
    [[nodiscard]] WebPorts ports() const { return WebPorts{input_.http_port, input_.https_port, false}; }

    const NginxInput& input_;
    std::string error_;       // the last failing check's message
    std::ostringstream out_;  // the text so far; dropped on failure
    std::size_t config_id_at_ = 0;
};

}  // namespace zephrakon::service
