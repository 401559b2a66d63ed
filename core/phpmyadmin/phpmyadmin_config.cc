/*
 * Builds the text of phpMyAdmin's settings from a secret, a set of folders and a list of MariaDB
 * servers, and makes the folders on disk. phpmyadmin_paths derives the folder set the other steps
 * take; phpmyadmin_config_text checks the secret, turns the paths into PHP literals, cleans the
 * server list and appends a block for each server left. The config and stub texts are returned to
 * the caller, not written here. The sign-on code uses the same session names, path literals and
 * series check, so both sides agree on them.
 */
#include "core/phpmyadmin/phpmyadmin_config.h"

#include <algorithm>
#include <system_error>

#include "core/encodings/base64_hex.h"
#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/numbers/version.h"
#include "core/settings/data_folder.h"

namespace zephrakon::core {

namespace {

namespace fs = std::filesystem;

// Compares by version number, so 10.4 comes before 10.11, which plain text order would put the
// other way round. Text decides only when a series doesn't parse or both parse to the same
// version.
bool series_before(const PhpMyAdminServer& a, const PhpMyAdminServer& b)
{
    const auto left = parse_version(a.series);
    const auto right = parse_version(b.series);
    if (left && right && !same_version(*left, *right))
        return compare_versions(*left, *right) < 0;
    return a.series < b.series;
}

void add_server_block(std::string& text, const PhpMyAdminServer& server)
{
    // The token file carries this same name, and the sign-on script opens its session under it.
    // The cookie test, SignonSession and the script therefore all depend on signon_session_name
    // giving one answer per series.
    const std::string session = signon_session_name(server.series);
    const std::string script(SignonScriptName);
    const std::string entry = "$cfg['Servers'][$i]";
    text += "\n// MariaDB " + server.series +
        ": Zephrakon's one-click login (signon), or phpMyAdmin's own login form\n"
        "// when it wasn't opened from Zephrakon.\n"
        "$i++;\n";
    // The series goes into PHP quotes unescaped here and below. That holds because
    // phpmyadmin_config_text passes only cleaned servers, whose series is digits and dots.
    text += entry + "['verbose'] = 'MariaDB " + server.series + "';\n";
    text += entry + "['host'] = '127.0.0.1';\n";
    text += entry + "['port'] = '" + std::to_string(server.port) + "';\n";
    text += entry + "['compress'] = false;\n";
    text += entry + "['AllowNoPassword'] = false;\n";
    // PHP evaluates this on each request: with the sign-on cookie present the session logs in,
    // without it phpMyAdmin shows its own form. The script's logout deletes the cookie and so
    // brings the form back.
    text += entry + "['auth_type'] = isset($_COOKIE['" + session + "']) ? 'signon' : 'cookie';\n";
    text += entry + "['SignonSession'] = '" + session + "';\n";
    text += entry + "['SignonCookieParams'] = $zephrakon_cookie;\n";
    text += entry + "['SignonURL'] = './" + script + "';\n";
    text += entry + "['LogoutURL'] = './" + script + "?logout=1';\n";
}

}  // namespace

PhpMyAdminPaths phpmyadmin_paths(const fs::path& data_folder)
{
    const fs::path folder = DataFolder(data_folder).phpmyadmin();
    return {folder,
            folder / "config.inc.php",
            folder / std::string(SignonScriptName),
            folder / "tokens",
            folder / "sessions",
            folder / "tmp"};
}

base::Result<void> make_phpmyadmin_folders(const PhpMyAdminPaths& paths)
{
    // The parent comes first. Permissions are set on folders that already exist as well, and a
    // failure stops the loop with the earlier folders left in place.
    for (const fs::path& folder : {paths.folder, paths.tokens, paths.sessions, paths.tmp}) {
        std::error_code failure;
        fs::create_directories(folder, failure);
        if (!failure)
            fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, failure);
        if (failure)
            return base::Refusal{std::string(),
                                 "can't make phpMyAdmin's folders in " + path_to_utf8(paths.folder) + ": " +
                                     system_error_text(failure),
                                 failure};
    }
    return base::succeeded();
}

std::optional<std::string> write_phpmyadmin_stub_config(const fs::path& config_file)
{
    const auto literal = php_path_literal(config_file);
    if (!literal)
        return std::nullopt;
    return "<?php\n"
           "// Written by Zephrakon: phpMyAdmin's settings are kept outside this folder,\n"
           "// which an update replaces. Change them in Zephrakon.\n"
           "require " +
        *literal + ";\n";
}

std::string phpmyadmin_language(std::string_view text)
{
    // Cuts the tag at its first - or _, so AR-eg becomes AR and then ar. With neither sign,
    // find_first_of gives npos and the whole text is kept.
    std::string code(text.substr(0, text.find_first_of("-_")));
    std::transform(code.begin(), code.end(), code.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    if (code == "ar")
        return "ar";
    if (code == "ku" || code == "ckb")
        return "ckb";
    return "en";
}

std::string signon_session_name(std::string_view series)
{
    std::string name = "ZephrakonSignon_";
    // For a series that passes is_phpmyadmin_series only dots are replaced, so different series
    // keep different names: 11.4 gives ZephrakonSignon_11_4.
    for (char c : series)
        name += c >= '0' && c <= '9' ? c : '_';
    return name;
}

std::optional<std::string> php_single_quoted(std::string_view text)
{
    std::string quoted = "'";
    for (char c : text) {
        // As a signed char, a UTF-8 byte above 127 would be negative and count as a control
        // character; the cast prevents that.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127)
            return std::nullopt;
        // These two are the only characters with a meaning inside PHP single quotes, so a $ can
        // stay as it is. The text it's becomes 'it\'s'.
        if (c == '\'' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

std::optional<std::string> php_path_literal(const fs::path& path)
{
    const std::string text = path_to_utf8(path);
    if (text.empty())
        return std::nullopt;
    return php_single_quoted(text);
}

bool is_phpmyadmin_series(std::string_view series)
{
    return !series.empty() && series.size() <= 16 && series.front() != '.' && series.back() != '.' &&
        series.find_first_not_of("0123456789.") == std::string_view::npos;
}

std::vector<PhpMyAdminServer> clean_phpmyadmin_servers(std::vector<PhpMyAdminServer> servers)
{
    std::erase_if(servers, [](const PhpMyAdminServer& server) {
        return !is_phpmyadmin_series(server.series) || server.port == 0;
    });
    // The sort puts equal series side by side for std::unique, and being stable keeps them in the
    // given order, so the port of the first one given wins.
    std::stable_sort(servers.begin(), servers.end(), series_before);
    const auto last =
        std::unique(servers.begin(), servers.end(),
                    [](const PhpMyAdminServer& a, const PhpMyAdminServer& b) { return a.series == b.series; });
    servers.erase(last, servers.end());
    return servers;
}

base::Result<std::string> phpmyadmin_config_text(const PhpMyAdminConfig& config)
{
    // Both tests matter: the length fixes the size at 32 bytes, and decoding proves that the text
    // is hex, which lets it go into the hex2bin literal unescaped.
    const auto secret = hex_decode(config.blowfish_secret);
    if (config.blowfish_secret.size() != 64 || !secret)
        return base::failed("phpMyAdmin's secret isn't 32 bytes");
    const auto tmp = php_path_literal(config.paths.tmp);
    const auto sessions = php_path_literal(config.paths.sessions);
    if (!tmp || !sessions)
        return base::failed("phpMyAdmin's folder path can't be written into its config");
    std::string text =
        "<?php\n"
        "// Written by Zephrakon whenever its settings change, so edits here are lost.\n"
        "// The secret below is this computer's own; don't share this file.\n"
        "declare(strict_types=1);\n"
        "\n"
        "$zephrakon_https = !empty($_SERVER['HTTPS']) && $_SERVER['HTTPS'] !== 'off';\n"
        "$zephrakon_cookie = ['lifetime' => 0, 'path' => '/', 'domain' => '', 'secure' => $zephrakon_https,\n"
        "                     'httponly' => true, 'samesite' => 'Lax'];\n"
        "\n";
    text += "$cfg['blowfish_secret'] = hex2bin('" + config.blowfish_secret + "');\n";
    text += "$cfg['TempDir'] = " + *tmp + ";\n";
    // The sign-on script saves its sessions in this same folder; with a different one phpMyAdmin
    // wouldn't find the login the script stored.
    text += "$cfg['SessionSavePath'] = " + *sessions + ";\n";
    text += "$cfg['DefaultLang'] = '" + phpmyadmin_language(config.language) + "';\n";
    text += "$cfg['VersionCheck'] = false;\n"
            "$cfg['SendErrorReports'] = 'never';\n"
            "$cfg['PmaNoRelation_DisableWarning'] = true;\n"
            "$cfg['AllowArbitraryServer'] = false;\n"
            "$cfg['ServerDefault'] = 1;\n"
            "\n"
            "$i = 0;\n";
    // Each block raises $i by one, so server numbers follow the cleaned order: given 11.4 and
    // 10.11, the 10.11 block is server 1. PhpMyAdminLogin::server has to be counted in that order.
    for (const PhpMyAdminServer& server : clean_phpmyadmin_servers(config.servers))
        add_server_block(text, server);
    return text;
}

}  // namespace zephrakon::core
