/*
 * Carries a login from this program to phpMyAdmin through a short-lived file. make_login_token
 * stores the login under a random name, signon_url puts that name into the address to open, and
 * the PHP script from write_signon_script renames the file to claim it, checks its fields, copies
 * them into a session and redirects to phpMyAdmin. The JSON keys, the token's form and the session
 * name are a contract between the C++ code and the script text, so a change on one side needs the
 * same change on the other. Expired files are swept away whenever a new token is made.
 */
#include "core/phpmyadmin/signon_tokens.h"

#include <array>
#include <system_error>

#include <nlohmann/json.hpp>

#include "core/encodings/base64_hex.h"
#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/secrets/random_bytes.h"

namespace zephrakon::core {

namespace {

namespace fs = std::filesystem;

// The fixed part of the sign-on script, after its two folder constants.
constexpr std::string_view ScriptBody = R"PHP(
const ZEPHRAKON_EXPIRED = 'This link has expired or was already used. Open phpMyAdmin again from Zephrakon.';
const ZEPHRAKON_COOKIE_NAME = '/^ZephrakonSignon_[0-9_]{1,32}$/D';

header('Cache-Control: no-store');
header('Referrer-Policy: no-referrer');
header('X-Frame-Options: DENY');

function zephrakon_refuse(string $message): void
{
    http_response_code(403);
    header('Content-Type: text/html; charset=utf-8');
    $self = htmlspecialchars(basename(__FILE__), ENT_QUOTES, 'UTF-8');
    echo "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>phpMyAdmin</title></head>\n",
        '<body style="font-family: system-ui, sans-serif; margin: 3em; max-width: 40em">', "\n",
        '<p>', htmlspecialchars($message, ENT_QUOTES, 'UTF-8'), "</p>\n",
        '<p><a href="', $self, '?logout=1">Sign in with a MariaDB user name and password</a></p>', "\n",
        "</body></html>\n";
    exit;
}

$zephrakon_https = !empty($_SERVER['HTTPS']) && $_SERVER['HTTPS'] !== 'off';
$zephrakon_cookie = ['lifetime' => 0, 'path' => '/', 'domain' => '', 'secure' => $zephrakon_https,
                     'httponly' => true, 'samesite' => 'Lax'];
ini_set('session.use_strict_mode', '1');
ini_set('session.use_only_cookies', '1');
ini_set('session.use_trans_sid', '0');
session_save_path(ZEPHRAKON_SESSIONS);

if (isset($_GET['logout'])) {
    foreach ($_COOKIE as $name => $value) {
        if (!is_string($name) || !preg_match(ZEPHRAKON_COOKIE_NAME, $name)) {
            continue;
        }
        if (is_string($value) && preg_match('/^[A-Za-z0-9,-]{1,128}$/D', $value)) {
            session_name($name);
            session_id($value);
            session_set_cookie_params($zephrakon_cookie);
            if (@session_start()) {
                $_SESSION = [];
                session_destroy();
            }
        }
        setcookie($name, '', ['expires' => 1, 'path' => '/', 'secure' => $zephrakon_https, 'httponly' => true,
                              'samesite' => 'Lax']);
    }
    header('Location: ./index.php?route=/', true, 303);
    exit;
}

$token = $_GET['token'] ?? null;
if (!is_string($token) || !preg_match('/^[0-9a-f]{64}$/D', $token)) {
    zephrakon_refuse(ZEPHRAKON_EXPIRED);
}
// Only one request can rename the file, so a token works once.
$file = ZEPHRAKON_TOKENS . '/' . $token . '.json';
$claimed = $file . '.claimed-' . bin2hex(random_bytes(8));
if (!@rename($file, $claimed)) {
    zephrakon_refuse(ZEPHRAKON_EXPIRED);
}
$text = @file_get_contents($claimed, false, null, 0, 65536);
@unlink($claimed);
$login = is_string($text) ? json_decode($text, true) : null;
if (!is_array($login) || !is_int($login['expires'] ?? null) || $login['expires'] < time()
    || !is_int($login['server'] ?? null) || $login['server'] < 1
    || !is_string($login['session'] ?? null) || !preg_match(ZEPHRAKON_COOKIE_NAME, $login['session'])
    || !is_string($login['user'] ?? null) || $login['user'] === ''
    || !is_string($login['password'] ?? null) || !is_string($login['host'] ?? null)
    || !is_int($login['port'] ?? null)
    || (array_key_exists('only_db', $login) && !is_string($login['only_db']))) {
    zephrakon_refuse(ZEPHRAKON_EXPIRED);
}

session_name($login['session']);
session_set_cookie_params($zephrakon_cookie);
if (!@session_start()) {
    zephrakon_refuse("phpMyAdmin's sign-in session can't be started.");
}
session_regenerate_id(true);
$_SESSION = [];
$_SESSION['PMA_single_signon_user'] = $login['user'];
$_SESSION['PMA_single_signon_password'] = $login['password'];
$_SESSION['PMA_single_signon_host'] = $login['host'];
$_SESSION['PMA_single_signon_port'] = (string) $login['port'];
$_SESSION['PMA_single_signon_cfgupdate'] = isset($login['only_db']) ? ['only_db' => $login['only_db']] : [];
$_SESSION['PMA_single_signon_HMAC_secret'] = bin2hex(random_bytes(16));
session_write_close();

$location = './index.php?route=/&server=' . $login['server'];
$lang = $_GET['lang'] ?? '';
if (is_string($lang) && in_array($lang, ['en', 'ar', 'ckb'], true)) {
    $location .= '&lang=' . $lang;
}
header('Location: ' . $location, true, 303);
)PHP";

}  // namespace

base::Result<std::string> make_login_token(const fs::path& tokens, const PhpMyAdminLogin& login,
                                           std::chrono::system_clock::time_point now)
{
    // The script refuses an empty user, a server below 1 or a session name outside its pattern, so
    // such a login is stopped here, before a token exists. A series of at most 16 characters also
    // keeps the name within the 32 that the pattern allows after its prefix.
    if (login.user.empty() || login.port == 0 || login.server == 0 || !is_phpmyadmin_series(login.series))
        return base::failed("the login for phpMyAdmin is incomplete");
    // May run before the folder exists: opening a missing folder only sets the error code, and the
    // sweep ends without doing anything.
    remove_expired_tokens(tokens);
    std::error_code failure;
    fs::create_directories(tokens, failure);
    if (failure)
        return base::Refusal{std::string(), "can't make " + path_to_utf8(tokens) + ": " + system_error_text(failure),
                             failure};
    // 32 bytes become 64 hex digits, the exact length the script's token pattern demands; another
    // size here would make it refuse every link.
    std::array<std::uint8_t, 32> bytes{};
    ZEPH_TRY_VOID(random_bytes(bytes));
    const std::string token = hex_encode(bytes);
    // Whole seconds since the Unix epoch, the unit of PHP's time(). A token made at 1000.9 expires
    // at 1060: the script still takes it during second 1060 and refuses it from 1061.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()) + TokenLifetime;
    nlohmann::json file = {{"expires", seconds.count()}, {"host", login.host},
                           {"password", login.password}, {"port", login.port},
                           {"server", login.server},     {"session", signon_session_name(login.series)},
                           {"user", login.user}};
    // The key is left out rather than set to null, because the script refuses a file whose only_db
    // is present but not a string.
    if (login.only_db)
        file["only_db"] = *login.only_db;
    // With its default error handler dump throws on ill-formed UTF-8; replace writes U+FFFD
    // instead, so a login with such bytes still gives valid JSON.
    ZEPH_TRY_VOID(write_sensitive_file(tokens / (token + ".json"),
                                       file.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
    return token;
}

void remove_expired_tokens(const fs::path& tokens)
{
    // File times use their own clock, so the limit is taken from that clock and not from the
    // system_clock time that make_login_token receives.
    const auto oldest = fs::file_time_type::clock::now() - TokenLifetime;
    std::error_code failure;
    // The error_code forms of the constructor and increment don't throw; a failure in either ends
    // the sweep early, and what is left waits for the next one.
    for (fs::directory_iterator entry(tokens, failure); !failure && entry != fs::directory_iterator();
         entry.increment(failure)) {
        // Kept apart from failure, so that one entry that can't be read, perhaps because the
        // script has just claimed it, is skipped without ending the walk.
        std::error_code ignored;
        const auto written = entry->last_write_time(ignored);
        // The name isn't looked at, so a claimed file left behind by a script that stopped before
        // its unlink is removed as well. An entry exactly one lifetime old stays.
        if (!ignored && written < oldest)
            fs::remove(entry->path(), ignored);
    }
}

std::string signon_url(std::string_view address, std::string_view token, std::string_view language)
{
    // Removes every trailing slash, so that exactly one stands before the script's name.
    while (!address.empty() && address.back() == '/')
        address.remove_suffix(1);
    // Nothing is percent-encoded: a token from make_login_token is hex, and phpmyadmin_language
    // gives one of the three codes that the script accepts for lang.
    return std::string(address) + "/" + std::string(SignonScriptName) + "?token=" + std::string(token) +
        "&lang=" + phpmyadmin_language(language);
}

std::optional<std::string> write_signon_script(const PhpMyAdminPaths& paths)
{
    const auto tokens = php_path_literal(paths.tokens);
    const auto sessions = php_path_literal(paths.sessions);
    if (!tokens || !sessions)
        return std::nullopt;
    // The order is fixed by PHP: strict_types must be the first statement, and a const exists only
    // once execution has reached it, so both folder constants come before the body that uses them.
    return "<?php\n"
           "// Zephrakon's one-click login for phpMyAdmin. Written by Zephrakon; edits here are lost.\n"
           "declare(strict_types=1);\n"
           "\n"
           "const ZEPHRAKON_TOKENS = " +
        *tokens + ";\nconst ZEPHRAKON_SESSIONS = " + *sessions + ";\n" + std::string(ScriptBody);
}

}  // namespace zephrakon::core
