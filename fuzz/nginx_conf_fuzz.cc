// Names and paths as they reach nginx.conf: project names and folders from requests and config.json,
// the data folder from the environment, the shared www and phpMyAdmin folders. The input is up to
// eight lines: project name, project folder, data folder, nginx folder, a second project name,
// shared www folder, phpMyAdmin folder, and switches (the bits of its first byte). Whatever the
// writer accepts must read back in nginx's own way as the directives it meant, each name and path
// one word equal to what was given: no text may leave its quotes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/encodings/conf_string.h"
#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/nginx_tokens.h"
#include "service/web/nginx_conf.h"

namespace {

using namespace zephrakon;
using fuzz::NginxDirective;

// Gives exactly `count` entries for a count of at least 1, so callers can index them without a
// check. Missing lines come back empty, and the last entry takes all that is left, line feeds
// included. With a count of 8, "a\nb" gives "a", "b" and six empty strings.
std::vector<std::string> lines_of(std::string_view input, std::size_t count)
{
    std::vector<std::string> lines;
    // Stops one short of count, which keeps a place for the remainder added after the loop; the
    // resize can then only add entries, never drop one.
    while (lines.size() + 1 < count) {
        const std::size_t end = input.find('\n');
        if (end == std::string_view::npos)
            break;
        lines.emplace_back(input.substr(0, end));
        input.remove_prefix(end + 1);
    }
    lines.emplace_back(input);
    lines.resize(count);
    return lines;
}

// A quoted path reads back as one word, the path's own text, holding no variable.
void check_quoting(const std::string& text)
{
    // A refused text ends the check here: only text that quote_conf_string accepts has to read
    // back.
    const auto quoted = core::quote_conf_string(std::filesystem::path(text));
    if (!quoted)
        return;
    std::string error;
    // Set inside a root directive, any text that escapes its quotes shows up as an extra word or
    // directive. The text "a; b", written without quotes, would read as two directives, root with
    // "a" and then "b".
    const auto directives = fuzz::read_nginx_conf("root " + *quoted + ";\n", error);
    ZEPHRAKON_FUZZ_CHECK(directives.has_value(), "a quoted path nginx can't read");
    ZEPHRAKON_FUZZ_CHECK(directives->size() == 1 && (*directives)[0].name == "root", "a quoted path broke out");
    ZEPHRAKON_FUZZ_CHECK((*directives)[0].arguments == std::vector<std::string>{text},
                         "a quoted path reads back as another text");
    // Equal text isn't enough: nginx expands variables inside quotes too, so a path holding "$"
    // would read back unchanged here and still name another folder when served. Such a path has to
    // be refused by the quoting.
    ZEPHRAKON_FUZZ_CHECK(text.find('$') == std::string::npos, "a quoted path holds a variable");
}

// The closed list that collect() holds each directive against. When the writer starts to use
// another directive, its name must be added here, or each input that reaches it aborts.
const std::set<std::string>& directive_names()
{
    static const std::set<std::string> names{"access_log",
                                             "add_header",
                                             "client_body_temp_path",
                                             "client_max_body_size",
                                             "daemon",
                                             "default_type",
                                             "error_log",
                                             "error_page",
                                             "events",
                                             "fastcgi_param",
                                             "fastcgi_pass",
                                             "fastcgi_read_timeout",
                                             "fastcgi_split_path_info",
                                             "fastcgi_temp_path",
                                             "http",
                                             "http2",
                                             "if",
                                             "include",
                                             "index",
                                             "keepalive",
                                             "keepalive_timeout",
                                             "listen",
                                             "location",
                                             "log_format",
                                             "map",
                                             "pid",
                                             "proxy_buffering",
                                             "proxy_http_version",
                                             "proxy_pass",
                                             "proxy_read_timeout",
                                             "proxy_send_timeout",
                                             "proxy_set_header",
                                             "proxy_temp_path",
                                             "return",
                                             "root",
                                             "scgi_temp_path",
                                             "sendfile",
                                             "server",
                                             "server_name",
                                             "server_names_hash_bucket_size",
                                             "server_tokens",
                                             "set",
                                             "ssl_certificate",
                                             "ssl_certificate_key",
                                             "ssl_reject_handshake",
                                             "try_files",
                                             "upstream",
                                             "uwsgi_temp_path",
                                             "worker_connections",
                                             "worker_processes"};
    return names;
}

// What the file's directives say about the given names and paths.
struct Seen {
    // Multisets, because the number of times counts: a root or server name written once too often
    // or too seldom fails the comparison in check_conf().
    std::multiset<std::string> roots;
    std::multiset<std::string> server_names;
    // A plain set, because several servers may name the same certificate and only the distinct
    // paths matter.
    std::set<std::string> certificates;
    // Filled from access_log alone; error_log paths are not gathered.
    std::set<std::string> logs;
};

bool is_certificate_variable(const std::string& word)
{
    return word == "$zephrakon_certificate" || word == "$zephrakon_certificate_key";
}

// Walks the directives depth first and adds to `seen`, which the nested calls share. It aborts on
// a directive or word count the writer shouldn't produce, so check_conf() compares only what
// passed here.
void collect(const std::vector<NginxDirective>& directives, Seen& seen)
{
    for (const NginxDirective& directive : directives) {
        // A quoted name fails even when its text is in the list, since a given name or path that
        // landed where a directive starts could look like that.
        ZEPHRAKON_FUZZ_CHECK(!directive.quoted_name && directive_names().count(directive.name) == 1,
                             "a directive the writer never writes");
        if (directive.name == "root") {
            ZEPHRAKON_FUZZ_CHECK(directive.arguments.size() == 1, "root with other than one word");
            seen.roots.insert(directive.arguments[0]);
        } else if (directive.name == "server_name") {
            // One server_name directive can carry several names, and each is counted by itself.
            for (const std::string& name : directive.arguments)
                seen.server_names.insert(name);
        } else if (directive.name == "ssl_certificate" || directive.name == "ssl_certificate_key") {
            ZEPHRAKON_FUZZ_CHECK(directive.arguments.size() == 1, "a certificate with other than one word");
            // The TLS default server names the maps' variables; the files are the maps' values.
            if (!is_certificate_variable(directive.arguments[0]))
                seen.certificates.insert(directive.arguments[0]);
        } else if (directive.name == "map" && directive.arguments.size() == 2 &&
                   is_certificate_variable(directive.arguments[1])) {
            // In a map block the entry's own name is the value to match and its one argument is
            // the result, here a certificate or key file. These paths join the ones that
            // ssl_certificate names directly.
            for (const NginxDirective& entry : directive.block) {
                ZEPHRAKON_FUZZ_CHECK(entry.arguments.size() == 1, "a certificate with other than one word");
                seen.certificates.insert(entry.arguments[0]);
            }
        } else if (directive.name == "access_log") {
            // Two forms are allowed: the single word "off", which names no file, or two words, of
            // which the first is the path.
            const bool off = directive.arguments == std::vector<std::string>{"off"};
            ZEPHRAKON_FUZZ_CHECK(off || directive.arguments.size() == 2, "access_log with other than two words");
            if (!off)
                seen.logs.insert(directive.arguments[0]);
        }
        // A map's entries are values, not directives.
        if (directive.name != "map")
            collect(directive.block, seen);
    }
}

struct Switches {
    bool ipv6, http2_directive, shared, apache, tls, phpmyadmin, second_site;
};

// The braces fill Switches by position, so the order of the bits must follow the order of its
// fields. The byte "A" is 65, or 64 + 1, which turns on second_site and ipv6; the bit for 128 is
// ignored.
Switches switches_of(const std::string& line)
{
    // An input with fewer than eight lines leaves this line empty, which turns every switch off.
    const unsigned bits = line.empty() ? 0 : static_cast<unsigned char>(line[0]);
    return {(bits & 1) != 0,  (bits & 2) != 0,  (bits & 4) != 0, (bits & 8) != 0,
            (bits & 16) != 0, (bits & 32) != 0, (bits & 64) != 0};
}

// native() is a std::string only where paths are made of char, as on Linux; the strings read back
// from the file are compared with it byte for byte.
std::string text_of(const std::filesystem::path& path)
{
    return path.native();
}

// Builds an input from the lines, has it written and read back, then works out the expected roots
// and names from the same lines and switches, without asking the writer. A change to the input
// built here needs the matching change in the expected sets below.
void check_conf(const std::vector<std::string>& lines)
{
    const Switches on = switches_of(lines[7]);
    const std::filesystem::path web = std::filesystem::path(lines[2]) / "web";
    service::NginxInput input;
    input.nginx_folder = lines[3];
    input.web_folder = web;
    input.http_port = 8080;
    input.https_port = 8443;
    input.ipv6 = on.ipv6;
    input.http2_directive = on.http2_directive;
    // These are only path texts; no file is created. A name that starts with "/" replaces the
    // folders before it, as operator/ does with an absolute path, so it reaches the writer as a
    // path outside `web`.
    const service::CertificateFiles certificate{web / "certs" / (lines[0] + ".pem"),
                                                web / "certs" / (lines[0] + ".key")};
    input.sites.push_back({lines[0],
                           lines[1],
                           {9100, 9101},
                           web / "pools" / "idle.log",
                           on.tls ? std::optional(certificate) : std::nullopt,
                           std::nullopt,
                           web / "logs" / "sites" / (lines[0] + ".log")});
    // This site reuses the first one's folder but gets no certificate, even with tls on. So its
    // name is expected once, and the expected roots don't grow with it.
    if (on.second_site)
        input.sites.push_back({lines[4], lines[1], {}, {}, std::nullopt, 9300, {}});
    if (on.shared) {
        service::NginxSharedSites shared;
        shared.www_folder = lines[5];
        shared.list_script = web / "shared" / "index.php";
        shared.pool_ports = {9200};
        shared.idle_log = web / "pools" / "shared.log";
        // Changes what the writer is given but none of the expected roots or names, which must
        // come out the same with or without it.
        if (on.apache)
            shared.apache_port = 9400;
        shared.request_log = web / "logs" / "shared.log";
        shared.tls = on.tls;
        shared.cert_file = certificate.first;
        shared.key_file = certificate.second;
        // The second name is either a site of its own or listed as not served, never both. With
        // shared on, its server name is therefore expected exactly once either way.
        if (!on.second_site)
            shared.names_not_served = {lines[4]};
        input.shared = shared;
    }
    if (on.phpmyadmin)
        input.phpmyadmin = service::NginxPhpMyAdmin{lines[6],
                                                    std::filesystem::path(lines[6]) / "zephrakon-signon.php",
                                                    {9500},
                                                    {},
                                                    on.tls ? std::optional(certificate) : std::nullopt};

    const auto text = service::write_nginx_conf(input);
    if (!text) {
        // Refusing is a valid answer to any input, as long as it says why; the rest applies to
        // accepted input only.
        ZEPHRAKON_FUZZ_CHECK(!text.error().empty(), "a refusal without a message");
        return;
    }
    std::string error;
    const auto directives = fuzz::read_nginx_conf(*text, error);
    ZEPHRAKON_FUZZ_CHECK(directives.has_value(), "nginx can't read the written file");
    Seen seen;
    collect(*directives, seen);

    std::multiset<std::string> roots{lines[1]};
    std::multiset<std::string> names{lines[0] + ".localhost"};
    // With tls the first site's name is expected twice: for the name "shop", "shop.localhost" must
    // appear two times. The same holds for "localhost" and "phpmyadmin.localhost" below, but not
    // for the second name or the pattern.
    if (on.tls)
        names.insert(lines[0] + ".localhost");
    if (on.second_site)
        names.insert(lines[4] + ".localhost");
    if (on.shared) {
        roots.insert(lines[5]);
        // The variable in this root is the one captured by the pattern in the server names below,
        // so the two belong together. For "shop.localhost" the pattern captures "shop";
        // "-shop.localhost" doesn't match, since a folder name can't start or end with a hyphen.
        roots.insert(lines[5] + "/$zephrakon_folder");
        names.insert("localhost");
        names.insert("~^(?<zephrakon_folder>[a-z0-9]([a-z0-9-]*[a-z0-9])?)\\.localhost$");
        if (on.tls)
            names.insert("localhost");
        if (!on.second_site)
            names.insert(lines[4] + ".localhost");
    }
    if (on.phpmyadmin) {
        roots.insert(lines[6]);
        names.insert("phpmyadmin.localhost");
        if (on.tls)
            names.insert("phpmyadmin.localhost");
    }
    ZEPHRAKON_FUZZ_CHECK(seen.roots == roots, "the served folders read back differently");
    ZEPHRAKON_FUZZ_CHECK(seen.server_names == names, "the server names read back differently");
    // The first site names both files whenever tls is on, and the shared sites and phpMyAdmin are
    // given the same pair, so the set must hold exactly these two.
    if (on.tls)
        ZEPHRAKON_FUZZ_CHECK(seen.certificates ==
                                 std::set<std::string>({text_of(certificate.first), text_of(certificate.second)}),
                             "the certificate paths read back differently");
    // rfind with position 0 tests only the start of the text, so the log path must begin with the
    // web folder.
    for (const std::string& log : seen.logs)
        ZEPHRAKON_FUZZ_CHECK(log.rfind(text_of(web), 0) == 0, "a log path outside the web folder");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> lines = lines_of(std::string_view(reinterpret_cast<const char*>(data), size), 8);
    // Every line goes through the quoting, also those used as names or switches, so the quoting is
    // tested even when the writer refuses the whole input.
    for (const std::string& line : lines)
        check_quoting(line);
    check_conf(lines);
    return 0;
}
