/*
 * Starts the local runtime feed and checks it from the outside with curl and openssl, then unpacks
 * its archives with core's readers and runs the programs in them. The first test goes the whole
 * way over HTTPS: list, signature, download, digest, unpacking. The second takes the packed files
 * straight from the feed's folder and checks the layout of more runtimes. Both pass external
 * programs through run(), which keeps a log for each in the test's TempFolder.
 */
#include "tests/support/runtime_feed.h"

#include <chrono>
#include <set>

#include <gtest/gtest.h>

#include "core/archives/tar_gz.h"
#include "core/archives/zip_archive.h"
#include "core/digest/sha256.h"
#include "core/encodings/base64_hex.h"
#include "tests/support/missing_package.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::test {
namespace {

namespace fs = std::filesystem;

// How a program ended. Without a code, `output` may hold the reason it couldn't start instead of
// the program's own words.
struct Outcome {
    std::optional<std::uint32_t> code;
    std::string output;
};

// Runs a program to its end (at most a minute) with its output gathered.
Outcome run(const fs::path& program, std::vector<std::string> args, const TempFolder& folder)
{
    // Numbers the logs, so a later run in the same folder doesn't mix its output with an earlier
    // one.
    static int runs = 0;
    core::ProcessRequest request;
    request.program = program;
    request.args = std::move(args);
    request.working_dir = folder.path();
    request.log_file = folder / ("run-" + std::to_string(++runs) + ".log");
    std::string error;
    auto child = test::kept(core::start_process(request), error).value_or(nullptr);
    if (!child)
        return {std::nullopt, error};
    auto code = child->wait(std::chrono::minutes(1));
    return {code, read_text(request.log_file)};
}

// Downloads `url` into `target`, trusting only the feed's certificate authority.
bool fetch(const RuntimeFeed& feed, const std::string& url, const fs::path& target, const TempFolder& folder)
{
    // --fail turns an HTTP error into a non-zero exit code; without it curl would save the error
    // page as if it were the file and report success.
    auto outcome = run(
        "/usr/bin/curl",
        {"--silent", "--show-error", "--fail", "--cacert", feed.ca_file().string(), "--output", target.string(), url},
        folder);
    // Reports the failure here with curl's message, while the result lets the caller's ASSERT stop
    // a test that can't go on without the file.
    EXPECT_EQ(outcome.code, 0u) << url << ": " << outcome.output;
    return outcome.code == 0u;
}

// Checks an Ed25519 signature over a file with openssl, the way a release client would.
bool signature_verifies(const RuntimeFeed& feed, const fs::path& data, const std::string& base64,
                        const TempFolder& folder)
{
    // The signature arrives as base64 text but pkeyutl wants raw bytes, so it is decoded into a
    // file first. -A reads the text as a single line, however long.
    auto text = folder.write("signature.b64", base64 + "\n");
    auto binary = folder / "signature.bin";
    if (run("/usr/bin/openssl", {"base64", "-d", "-A", "-in", text.string(), "-out", binary.string()}, folder).code !=
        0u)
        return false;
    // -rawin hands over the file itself, since Ed25519 signs the message and not a digest made
    // beforehand. openssl exits with 0 only when the signature fits.
    auto outcome = run("/usr/bin/openssl",
                       {"pkeyutl", "-verify", "-pubin", "-inkey", feed.public_key_pem().string(), "-rawin", "-in",
                        data.string(), "-sigfile", binary.string()},
                       folder);
    return outcome.code == 0u;
}

// Plays a client that knows just the feed's address, key and certificate authority, and follows
// the list from there to running programs.
TEST(RuntimeFeed, ServesASignedListOfArchivesThatUnpackAndRun)
{
    std::string error;
    RuntimeFeed::Options options;
    options.runtimes = "nginx,python,composer";
    options.app_version = "0.2.0";
    auto feed = RuntimeFeed::start(options, error);
    ASSERT_NE(feed, nullptr) << error;
    for (const auto& [name, reason] : feed->skipped())
        std::cout << "skipped " << name << ": " << reason << "\n";
    // FAIL leaves the test, so an empty feed is reported as missing packages and not as a row of
    // later mismatches.
    if (feed->runtimes().empty())
        FAIL() << test::missing_package("nginx, python3 and composer");

    TempFolder folder;
    EXPECT_TRUE(feed->release_url().starts_with("https://127.0.0.1:"));
    EXPECT_TRUE(feed->release_url().ends_with("/manifest.json"));
    EXPECT_TRUE(feed->trusted_key().starts_with("local-feed:"));
    // The prefix has 11 characters, so the whole key must have 75.
    EXPECT_EQ(feed->trusted_key().size(), std::string("local-feed:").size() + 64);

    auto manifest_file = folder / "manifest.json";
    auto signature_file = folder / "manifest.json.sig";
    // The file is kept exactly as served, because the signature covers its bytes; parsing and
    // writing it out again could change them.
    ASSERT_TRUE(fetch(*feed, feed->release_url(), manifest_file, folder));
    ASSERT_TRUE(fetch(*feed, feed->release_url() + ".sig", signature_file, folder));
    // With exceptions off, bad JSON gives a discarded value, which is no object, so the next line
    // catches it.
    auto signature = nlohmann::json::parse(read_text(signature_file), nullptr, false);
    ASSERT_TRUE(signature.is_object());
    EXPECT_EQ(signature.value("key", ""), "local-feed");
    EXPECT_TRUE(signature_verifies(*feed, manifest_file, signature.value("signature", ""), folder));
    // The check is real: one byte more and the signature no longer fits.
    auto changed = folder.write("changed.json", read_text(manifest_file) + " ");
    EXPECT_FALSE(signature_verifies(*feed, changed, signature.value("signature", ""), folder));

    auto manifest = nlohmann::json::parse(read_text(manifest_file), nullptr, false);
    ASSERT_TRUE(manifest.is_object());
    EXPECT_EQ(manifest.value("schema", 0), 1);
    EXPECT_EQ(manifest.value("sequence", 0), 1);
    // operator[] adds a null for a missing key, so the type is checked before anything is read
    // from inside.
    ASSERT_TRUE(manifest["runtimes"].is_array());
    // The list must agree with what the feed says it packed; skipped runtimes don't appear in
    // either count.
    EXPECT_EQ(manifest["runtimes"].size(), feed->runtimes().size());
    ASSERT_TRUE(manifest["app"].is_object());
    EXPECT_EQ(manifest["app"].value("platform", ""), "linux-x86_64");
    EXPECT_EQ(manifest["app"].value("version", ""), "0.2.0");
    EXPECT_TRUE(manifest["app"]["urls"][0].get<std::string>().ends_with("/Zephrakon-0.2.0-x64.zpk"));

    for (const auto& entry : manifest["runtimes"]) {
        std::string name = entry.value("name", "");
        SCOPED_TRACE(name);
        // Composer is a PHP archive that php runs, so it isn't tied to a platform.
        EXPECT_EQ(entry.value("platform", ""), name == "composer" ? "any" : "linux-x64");
        auto download = folder / (name + ".download");
        ASSERT_TRUE(fetch(*feed, entry["urls"][0].get<std::string>(), download, folder));
        // The whole download is held in memory, as size and digest are both taken from these
        // bytes.
        std::string bytes = read_text(download);
        EXPECT_EQ(bytes.size(), entry.value("size", std::uint64_t(0)));
        EXPECT_EQ(core::hex_encode(core::sha256(bytes)), entry.value("sha256", ""));

        auto install = folder / ("installed-" + name);
        std::string archive = entry.value("archive", "");
        core::ZipLimits limits{200000, 8589934592};
        if (archive == "zip") {
            core::ZipOptions zip_options;
            zip_options.strip_top_folder = true;
            auto result = core::unpack_zip(download, install, limits, zip_options);
            ASSERT_TRUE(result.ok) << result.error;
        } else if (archive == "tar.gz") {
            // The tar reader is given the digest of the downloaded bytes as well; the second test
            // passes none.
            auto digest = core::sha256(bytes);
            auto result = core::extract_tar_gz(download, install, limits, digest);
            ASSERT_TRUE(result.ok) << result.error;
        }
        if (name == "nginx") {
            EXPECT_TRUE(fs::is_regular_file(install / "conf/mime.types"));
            EXPECT_TRUE(fs::is_regular_file(install / "conf/fastcgi_params"));
            // nginx writes its version to standard error, so this relies on the log holding that
            // stream too.
            auto version = run(install / "nginx", {"-v"}, folder);
            EXPECT_EQ(version.code, 0u) << version.output;
            EXPECT_NE(version.output.find("nginx/" + entry.value("version", "")), std::string::npos) << version.output;
        } else if (name == "python") {
            // The copy finds its standard library beside itself, not in the system's folders.
            auto prefix = run(install / "python", {"-c", "import sys, json, ssl, venv; print(sys.prefix)"}, folder);
            EXPECT_EQ(prefix.code, 0u) << prefix.output;
            // An exact match, newline included: a prefix elsewhere or a stray warning fails it.
            EXPECT_EQ(prefix.output, install.string() + "\n");
            // It carries its own pip, as Python's distributions do: template steps run "python -m pip".
            auto pip = run(install / "python", {"-m", "pip", "--version"}, folder);
            EXPECT_EQ(pip.code, 0u) << pip.output;
            // pip names the folder it was loaded from, so a system-wide pip would show another
            // path and fail here.
            EXPECT_NE(pip.output.find("from " + install.string() + "/lib/python3.11/dist-packages/pip"),
                      std::string::npos)
                << pip.output;
        } else if (name == "composer") {
            // A plain file: neither unpacking branch above ran, and nothing exists at `install`.
            EXPECT_EQ(archive, "file");
            EXPECT_TRUE(entry["urls"][0].get<std::string>().ends_with("/composer.phar"));
        }
    }
}

// Each runtime, unpacked by the installer's own readers, has its programs where the runtime folders
// expect them, and they run.
TEST(RuntimeFeed, EveryRuntimeUnpacksIntoItsLayoutAndRuns)
{
    std::string error;
    // Default options, so the feed isn't narrowed to the three runtimes of the first test.
    auto feed = RuntimeFeed::start({}, error);
    ASSERT_NE(feed, nullptr) << error;
    for (const auto& [name, reason] : feed->skipped())
        std::cout << "skipped " << name << ": " << reason << "\n";

    // One program to try in one runtime. A runtime may have several rows, and an empty `program`
    // means that just the files are checked.
    struct Row {
        const char* runtime;
        const char* program;             // below the install folder
        std::vector<std::string> args;   // "<install>" stands for the install folder
        std::string expected;            // in the output
        std::vector<const char*> files;  // that must be regular files below the install folder
    };
    // The php row proves that mbstring loads from the copy: the two bytes C3 A9 are one UTF-8
    // character, so mb_strlen prints 1 where a count of bytes would give 2. -n keeps the system's
    // php.ini out. For node, npm's version number is matched by its dot alone.
    const Row rows[] = {
        {"nginx", "nginx", {"-v"}, "nginx/", {"conf/mime.types", "conf/fastcgi_params"}},
        {"php",
         "php",
         {"-n", "-d", "extension_dir=<install>/ext", "-d", "extension=mbstring", "-r",
          "echo mb_strlen('\xC3\xA9'), PHP_EOL;"},
         "1\n",
         {"php-cgi", "ext/mysqlnd.so", "ext/pdo_mysql.so"}},
        {"php", "php-cgi", {"-n", "-v"}, "(cgi-fcgi)", {}},
        {"mariadb",
         "bin/mariadbd",
         {"--no-defaults", "--version"},
         "MariaDB",
         {"bin/mariadb", "bin/mariadb-install-db", "bin/my_print_defaults", "share/mysql/english/errmsg.sys",
          "share/mysql/mysql_system_tables.sql"}},
        {"apache",
         "Apache24/bin/httpd",
         {"-v"},
         "Apache/2.4",
         {"Apache24/conf/mime.types", "Apache24/modules/mod_mpm_event.so", "Apache24/modules/mod_proxy_fcgi.so"}},
        {"node", "node", {"<install>/node_modules/npm/bin/npm-cli.js", "--version"}, ".", {}},
        {"python", "python", {"-m", "venv", "--help"}, "usage", {}},
        {"phpmyadmin", "", {}, "", {"index.php", "libraries/vendor_config.php", "tmp/.keep"}},
    };
    TempFolder folder;
    std::set<std::string> installed;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.runtime) + " " + row.program);
        const FeedRuntime* runtime = feed->find(row.runtime);
        if (runtime == nullptr) {
            // Fails the test but goes on, so one missing package doesn't hide the results of the
            // other rows.
            ADD_FAILURE() << "the feed packed no " << row.runtime << " (see above); scripts/setup installs it";
            continue;
        }
        auto install = folder / row.runtime;
        // insert tells whether the name is new. The first php row unpacks the archive; the second
        // finds "php" in the set and uses the same folder.
        if (installed.insert(row.runtime).second) {
            core::ZipLimits limits{200000, 8589934592};
            core::ZipOptions zip_options;
            zip_options.strip_top_folder = true;
            auto result = runtime->archive == "zip"
                ? core::unpack_zip(runtime->file, install, limits, zip_options)
                : core::extract_tar_gz(runtime->file, install, limits, std::nullopt);
            ASSERT_TRUE(result.ok) << result.error;
        }
        for (const char* file : row.files)
            EXPECT_TRUE(fs::is_regular_file(install / file)) << file;
        // phpMyAdmin is a set of PHP pages with no program of its own to start.
        if (row.program[0] == '\0')
            continue;
        std::vector<std::string> args;
        // A copy, since the rows are const and the placeholder is replaced in it.
        for (auto arg : row.args) {
            if (auto at = arg.find("<install>"); at != std::string::npos)
                arg.replace(at, 9, install.string());
            // 9 is the length of "<install>". In "extension_dir=<install>/ext" it is found at 14,
            // and the result is "extension_dir=", the folder's path and "/ext". One placeholder
            // per argument is replaced.
            args.push_back(arg);
        }
        auto outcome = run(install / row.program, args, folder);
        EXPECT_EQ(outcome.code, 0u) << outcome.output;
        EXPECT_NE(outcome.output.find(row.expected), std::string::npos) << outcome.output;
    }
    // Skipped when the feed has no phpMyAdmin, which its row above has already reported.
    if (feed->find("phpmyadmin") != nullptr) {
        // The copy reads its settings from its own folder, not from /etc.
        std::string vendor = read_text(folder / "phpmyadmin/libraries/vendor_config.php");
        EXPECT_NE(vendor.find("'configFile' => ROOT_PATH . 'config.inc.php',"), std::string::npos);
        EXPECT_EQ(vendor.find("/etc/phpmyadmin"), std::string::npos);
    }
    // Needs the loop above to have unpacked php, as Composer runs on that copy. Composer itself
    // has no row: its file is run from where the feed keeps it.
    if (const FeedRuntime* composer = feed->find("composer"); composer != nullptr && feed->find("php") != nullptr) {
        auto outcome = run(folder / "php/php", {composer->file.string(), "--version"}, folder);
        EXPECT_EQ(outcome.code, 0u) << outcome.output;
        EXPECT_NE(outcome.output.find("Composer version " + composer->version), std::string::npos) << outcome.output;
    }
}

}  // namespace
}  // namespace zephrakon::test
