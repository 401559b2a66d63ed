/*
 * Installs WordPress and MediaWiki with the php command line into a database the caller provides.
 * Both installers return an empty string on success and a message otherwise, so a test can show
 * the result as it is. WordPress is copied into the target folder and driven by a small script
 * written there, while MediaWiki runs from its system folder and only puts its settings in the
 * target. Helper files are removed once php has ended. missing_php_site_packages() is the check to
 * make first.
 */
#include "tests/support/php_sites.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/support/debian_mariadb.h"
#include "tests/support/missing_package.h"
#include "tests/support/program_run.h"
#include "tests/support/shell_command.h"

namespace zephrakon::test {
namespace {

namespace fs = std::filesystem;

const fs::path WordPress = "/usr/share/wordpress";
const fs::path MediaWiki = "/usr/share/mediawiki";
const fs::path Php = "/usr/bin/php";

// A PHP single-quoted string of `text`.
std::string php_text(const std::string& text)
{
    // Inside single quotes PHP treats only the quote and the backslash as special, so escaping
    // these two is enough: it's becomes 'it\'s', and a\b becomes 'a\\b'.
    std::string quoted = "'";
    for (const char character : text) {
        if (character == '\'' || character == '\\')
            quoted += '\\';
        quoted += character;
    }
    return quoted + "'";
}

bool write_file(const fs::path& path, const std::string& text)
{
    std::ofstream output(path, std::ios::binary | std::ios::trunc);
    output << text;
    return static_cast<bool>(output);
}

// Joins both output streams, since php's errors may be on either one.
std::string failure_of(const std::string& what, const ProgramRun& run)
{
    return what + " failed (" + std::to_string(run.exit_code) + "): " + run.out + run.err;
}

// Installs the site and adds the posts listed in posts.json beside this script.
constexpr std::string_view WordPressInstaller = R"(<?php
define('WP_INSTALLING', true);
$_SERVER['HTTP_HOST'] = parse_url($argv[1], PHP_URL_HOST) . ':' . parse_url($argv[1], PHP_URL_PORT);
$_SERVER['REQUEST_URI'] = '/';
require __DIR__ . '/wp-load.php';
require_once ABSPATH . 'wp-admin/includes/upgrade.php';
$installed = wp_install('Zebra Notes', 'editor', 'editor@example.org', false, '', 'Correct-Horse-7');
if (is_wp_error($installed)) { fwrite(STDERR, $installed->get_error_message()); exit(1); }
update_option('siteurl', $argv[1]);
update_option('home', $argv[1]);
foreach (json_decode(file_get_contents(__DIR__ . '/posts.json'), true) as $post) {
    $id = wp_insert_post(wp_slash(['post_title' => $post[0], 'post_content' => $post[1], 'post_status' => 'publish']), true);
    if (is_wp_error($id)) { fwrite(STDERR, $id->get_error_message()); exit(1); }
}
echo "installed\n";
)";

}  // namespace

// Names only the first package found missing, so a second one shows up after the first is
// installed. For the two sites it looks for a file that the install needs, not just the folder.
std::string missing_php_site_packages()
{
    if (debian_mariadb_version().empty())
        return missing_package("mariadb-server");
    if (!fs::exists(WordPress / "wp-admin" / "includes" / "upgrade.php"))
        return missing_package("wordpress");
    if (!fs::exists(MediaWiki / "maintenance" / "install.php"))
        return missing_package("mediawiki");
    if (!fs::exists(Php))
        return missing_package("php8.2-cli");
    return "";
}

std::string install_wordpress(const fs::path& folder, const SiteDatabase& database, const std::string& site_url,
                              const std::vector<std::pair<std::string, std::string>>& posts)
{
    fs::create_directories(folder);
    // The "/." copies the folder's content, hidden files included, rather than the folder itself.
    // With -L links become real files: PHP resolves links in __DIR__, so a linked wp-load.php
    // would look for its configuration beside the original.
    const CommandResult copied = run_shell_command("cp -rL " + shell_quote((WordPress / ".").string()) + " " +
                                                   shell_quote(folder.string()) + " 2>&1");
    if (copied.exit_code != 0)
        return "copying WordPress failed: " + copied.output;
    const std::string config = "<?php\ndefine('DB_NAME', " + php_text(database.database) + ");\ndefine('DB_USER', " +
        php_text(database.user) + ");\ndefine('DB_PASSWORD', " + php_text(database.password) +
        ");\ndefine('DB_HOST', '127.0.0.1:" + std::to_string(database.port) +
        "');\ndefine('DB_CHARSET', 'utf8mb4');\ndefine('DB_COLLATE', '');\n$table_prefix = 'wp_';\n"
        "if (!defined('ABSPATH')) define('ABSPATH', __DIR__ . '/');\nrequire_once ABSPATH . 'wp-settings.php';\n";
    // Becomes a list of pairs such as [["Title","Text"]], which the script reads as $post[0] and
    // $post[1]. Going through JSON, the posts need no PHP quoting.
    nlohmann::json listed = nlohmann::json::array();
    for (const auto& [title, content] : posts)
        listed.push_back({title, content});
    // Written after the copy, so that this wp-config.php replaces the one that came with it. The
    // script and posts.json must share the folder with wp-load.php, because the script finds both
    // through __DIR__.
    if (!write_file(folder / "wp-config.php", config) || !write_file(folder / "posts.json", listed.dump()) ||
        !write_file(folder / "install-cli.php", std::string(WordPressInstaller)))
        return "can't write into " + folder.string();
    // Errors go to standard error, and only fatal ones are reported, so notices and warnings don't
    // clutter the output. The script gets `site_url` as $argv[1].
    const ProgramRun run = run_program(Php,
                                       {"-d", "display_errors=stderr", "-d", "error_reporting=E_ERROR",
                                        (folder / "install-cli.php").string(), site_url},
                                       {});
    // Both files go before the result is judged, so a failed install doesn't leave them in the
    // site either.
    fs::remove(folder / "install-cli.php");
    fs::remove(folder / "posts.json");
    // The exit code isn't enough: a PHP script that stops early with a plain exit also ends with
    // 0. The script prints the word as its last step, after all posts are in.
    if (run.exit_code != 0 || run.out.find("installed") == std::string::npos)
        return failure_of("WordPress's install", run);
    return "";
}

std::string install_mediawiki(const fs::path& folder, const SiteDatabase& database)
{
    fs::create_directories(folder);
    // The password goes through a file, kept off the command line.
    const fs::path password_file = folder / "database-password.txt";
    if (!write_file(password_file, database.password))
        return "can't write into " + folder.string();
    // The installer creates the tables and writes LocalSettings.php to --confpath. The last two
    // arguments are positional: the wiki's name and its administrator.
    const ProgramRun run = run_program(Php,
                                       {(MediaWiki / "maintenance" / "install.php").string(),
                                        "--dbtype",
                                        "mysql",
                                        "--dbserver",
                                        "127.0.0.1:" + std::to_string(database.port),
                                        "--dbname",
                                        database.database,
                                        "--dbuser",
                                        database.user,
                                        "--dbpassfile",
                                        password_file.string(),
                                        "--pass",
                                        "Correct-Horse-7-wiki",
                                        "--server",
                                        "http://wiki.localhost",
                                        "--scriptpath",
                                        "",
                                        "--confpath",
                                        folder.string(),
                                        "Zebra Wiki",
                                        "Editor"},
                                       {});
    // Removed whether or not the installer succeeded, so the password doesn't stay on disk.
    fs::remove(password_file);
    // As with WordPress, success takes both a zero exit code and the installer's own message.
    if (run.exit_code != 0 || run.out.find("successfully installed") == std::string::npos)
        return failure_of("MediaWiki's install", run);
    return "";
}

}  // namespace zephrakon::test
