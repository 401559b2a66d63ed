// Trust in the browsers of a user, in the real zephrakond: after `zeph trust`, headless Firefox ESR
// on fresh profiles of a temporary HOME and headless Chromium load a project over https with no
// certificate error; the add works while a Firefox runs on its profile, a read-only profile is
// named while the others are trusted, a profile made after the trust is covered within one of the
// service's checks, and after `zeph untrust` the page no longer loads.
#include <chrono>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/alpha_site_test.h"
#include "tests/support/headless_browsers.h"
#include "tests/support/missing_package.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace zephrakon::test {
namespace {

using namespace std::chrono_literals;

// Only the start of the authority's name, which is enough to find it in a listing whatever
// follows.
constexpr const char* Authority = "Zephrakon local CA ";

// Adds browser profiles and certificate databases to the running service and project of
// AlphaSiteTest. The checks work on two levels: certutil shows whether a database lists the
// authority, and a real browser shows whether the page loads.
class BrowserTrustTest : public AlphaSiteTest {
protected:
    void SetUp() override
    {
        // Checked before the base's set-up, so without certutil the test ends before that work
        // begins.
        if (run_shell_command("command -v certutil").exit_code != 0)
            FAIL() << test::missing_package("libnss3-tools");
        AlphaSiteTest::SetUp();
    }

    // The tag goes into the query, so each load has an address of its own while the page stays the
    // same.
    std::string address(const std::string& tag) const
    {
        return "https://alpha.localhost:" + std::to_string(https_port) + "/?" + tag;
    }

    std::filesystem::path profile(const std::string& name)
    {
        const std::filesystem::path folder = home / "profiles" / name;
        std::string error;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used in a
        // function that returns one.
        EXPECT_TRUE(make_firefox_profile(home.path(), name, folder, error)) << error;
        return folder;
    }

    // A database that can't be read gives an error text without the name, so false can also mean
    // that the listing failed.
    bool holds_authority(const std::filesystem::path& folder)
    {
        const CommandResult listing =
            run_shell_command("certutil -L -d " + shell_quote("sql:" + folder.string()) + " 2>&1");
        return listing.output.find(Authority) != std::string::npos;
    }

    // The tag also names the picture, so a second try needs a new tag to keep from finding the
    // file of the first.
    FirefoxShot shot(const std::filesystem::path& folder, const std::string& tag)
    {
        return FirefoxShot(home.path(), folder, address(tag), home / (tag + ".png"));
    }

    // Each tag gets a new user data folder, so nothing kept from an earlier load can answer. Only
    // the project's own text counts as loaded; a certificate error page doesn't have it.
    bool chromium_loads(const std::string& tag)
    {
        const std::filesystem::path user_data = home / ("chromium-" + tag);
        return chromium_page(home.path(), user_data, address(tag)).find("hello from alpha") != std::string::npos;
    }
};

TEST_F(BrowserTrustTest, FirefoxAndChromiumLoadTheProjectFromTrustUntilUntrust)
{
    if (!have_firefox())
        FAIL() << test::missing_package("firefox-esr");
    // Permission bits don't stop root, so the locked profile can't be made read-only for it. As
    // root all three profiles are expected to take the authority, otherwise two, with the third
    // named as not added.
    const bool as_root = ::geteuid() == 0;
    const std::filesystem::path one = profile("one");
    const std::filesystem::path spare = profile("spare");
    const std::filesystem::path locked = profile("locked");
    // Someone else's authority in a profile stays through trust and untrust.
    ASSERT_EQ(run_shell_command("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2 "
                                "-subj '/CN=Someone else' -keyout " +
                                shell_quote((home / "other.key").string()) + " -out " +
                                shell_quote((home / "other.pem").string()) + " 2>&1 && certutil -A -d " +
                                shell_quote("sql:" + spare.string()) + " -n 'Someone else' -t C,, -i " +
                                shell_quote((home / "other.pem").string()))
                  .exit_code,
              0);
    if (!as_root) {
        // The folder is made read-only along with the file, since SQLite, which is behind this
        // database format, puts its journal beside the database.
        std::filesystem::permissions(locked / "cert9.db", std::filesystem::perms::owner_read);
        std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }

    // Firefox holds its database open while it runs; NSS's sql format takes the second writer.
    std::string error;
    std::unique_ptr<core::ChildProcess> running = start_firefox(home.path(), one, "about:blank", error);
    ASSERT_TRUE(running) << error;
    // Firefox creates this link when it takes a profile into use, so the trust below really meets
    // a running browser.
    ASSERT_TRUE(wait_until([&] { return std::filesystem::is_symlink(one / "lock"); }, 30s));

    const CommandResult trusted = zeph("trust");
    EXPECT_EQ(trusted.exit_code, 0) << trusted.output;
    EXPECT_NE(trusted.output.find("It goes into your browsers' certificate databases as \"" + std::string(Authority)),
              std::string::npos)
        << trusted.output;
    EXPECT_NE(trusted.output.find(as_root ? "Added to Chromium, Firefox (3 profiles).\n"
                                          : "Added to Chromium, Firefox (2 profiles).\n"),
              std::string::npos)
        << trusted.output;
    // One profile that can't be written doesn't fail the command: its exit code is still 0, and
    // the output gives the profile's name, path and reason.
    if (!as_root) {
        EXPECT_NE(trusted.output.find("Not added to Firefox profile \"locked\" (" + locked.string() +
                                      "): function failed: SEC_ERROR_READ_ONLY: security library: read-only "
                                      "database.\n"),
                  std::string::npos)
            << trusted.output;
    }
    EXPECT_NE(trusted.output.find("Done. Browsers accept https://<project>.localhost:" + std::to_string(https_port)),
              std::string::npos)
        << trusted.output;
    // The authority was added beside the running Firefox, without ending it.
    EXPECT_TRUE(running->running());
    EXPECT_TRUE(holds_authority(one));
    EXPECT_TRUE(holds_authority(spare));
    EXPECT_TRUE(holds_authority(home / ".pki/nssdb"));
    EXPECT_EQ(holds_authority(locked), as_root);
    // Closed before the page is loaded from this profile below, because Firefox allows one process
    // per profile.
    running.reset();
    // The answer is "yes" even when the locked profile was left out.
    EXPECT_EQ(call("certs.status")["ca"]["trusted"], "yes");

    // A profile made after the trust gets the authority at the service's next check, unasked.
    const std::filesystem::path late = profile("late");
    EXPECT_TRUE(wait_until([&] { return holds_authority(late); }, 15s));
    // One outside every profiles.ini never gets it: its Firefox meets a certificate error.
    const std::filesystem::path stranger = home / "stranger";
    std::filesystem::create_directories(stranger);
    ASSERT_EQ(
        run_shell_command("certutil -N -d " + shell_quote("sql:" + stranger.string()) + " --empty-password").exit_code,
        0);

    // The browsers run side by side; a second try is for a machine so busy that a start runs out of time.
    FirefoxShot first = shot(one, "one");
    FirefoxShot later = shot(late, "late");
    FirefoxShot refused = shot(stranger, "stranger");
    // The second try starts only if the first one fails, and its own tag gives it a fresh folder.
    EXPECT_TRUE(chromium_loads("chromium") || chromium_loads("chromium-again"));
    EXPECT_TRUE(first.loaded(45s) || shot(one, "one-again").loaded(45s));
    EXPECT_TRUE(later.loaded(45s) || shot(late, "late-again").loaded(45s));
    // That a page doesn't load can only be shown by waiting. This browser started with the others
    // and is asked last, so it has had their time as well as these 8 seconds.
    EXPECT_FALSE(refused.loaded(8s));

    const CommandResult untrusted = zeph("untrust");
    EXPECT_EQ(untrusted.exit_code, 0) << untrusted.output;
    // The locked profile isn't in this list, as it never held the authority unless the test ran as
    // root.
    for (const auto& database : {one, spare, late, home / ".pki/nssdb"})
        EXPECT_FALSE(holds_authority(database)) << database;
    EXPECT_NE(run_shell_command("certutil -L -d " + shell_quote("sql:" + spare.string())).output.find("Someone else"),
              std::string::npos);
    // The same profile loaded the page before, so what has changed is the trust. It starts before
    // the Chromium check and is waited for after it.
    FirefoxShot after = shot(one, "after");
    EXPECT_FALSE(chromium_loads("chromium-after"));
    EXPECT_FALSE(after.loaded(8s));
    if (!as_root)
        std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

// With the certificate file emptied after the trust, untrust can't take the name from it. It has
// to print one removal command for each database, with the name that trust used, and the test then
// runs those commands.
TEST_F(BrowserTrustTest, TheDamagedAuthorityHintNamesWhatTrustUsedInEveryDatabase)
{
    const std::filesystem::path firefox = home / ".mozilla/firefox/p.default";
    // IsRelative=1 makes Path count from the folder of profiles.ini, so it names the p.default
    // folder made below.
    home.write(".mozilla/firefox/profiles.ini", "[Profile0]\nName=default\nIsRelative=1\nPath=p.default\n");
    std::filesystem::create_directories(firefox);
    ASSERT_EQ(
        run_shell_command("certutil -N -d " + shell_quote("sql:" + firefox.string()) + " --empty-password").exit_code,
        0);
    const CommandResult trusted = zeph("trust");
    ASSERT_EQ(trusted.exit_code, 0) << trusted.output;
    // A single profile is reported without a count, unlike the "(2 profiles)" form.
    EXPECT_NE(trusted.output.find("Added to Chromium, Firefox.\n"), std::string::npos) << trusted.output;
    // Read while the certificate is still whole, for comparison with the hint.
    const std::string name = call("certs.status")["ca"]["common_name"];
    // An empty file copied over ca.pem leaves the certificate in place with no content.
    home.write("damage", "");
    std::filesystem::copy_file(home / "damage", data / "certs" / "ca.pem",
                               std::filesystem::copy_options::overwrite_existing);

    const CommandResult untrusted = zeph("untrust");
    EXPECT_EQ(untrusted.exit_code, 0) << untrusted.output;
    const std::string expected =
        "Removed the damaged certificate authority's files. If your certificate databases still list a \"Zephrakon "
        "local CA\" that is no longer in use, remove it with:\n"
        "  certutil -d " +
        shell_quote("sql:" + (home / ".pki/nssdb").string()) + " -D -n " + shell_quote(name) +
        "\n"
        "  certutil -d " +
        shell_quote("sql:" + firefox.string()) + " -D -n " + shell_quote(name) + "\n";
    EXPECT_EQ(untrusted.output, expected);
    // The files are gone although the databases still list the authority, which is why the hint is
    // needed.
    EXPECT_FALSE(std::filesystem::exists(data / "certs"));

    // Following the hint clears both databases.
    std::string_view lines = untrusted.output;
    // Takes one line off the front in each round. For "ab\ncd" the first line is "ab" and three
    // characters go; "cd" has no newline, so the rest is taken and the loop ends. The views point
    // into untrusted.output, which has to stay unchanged meanwhile.
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        const std::string_view line = lines.substr(0, end);
        lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
        // The two leading spaces mark the commands. They are run exactly as printed, so the
        // quoting of path and name is tested too.
        if (line.starts_with("  certutil ")) {
            const CommandResult followed = run_shell_command(std::string(line) + " 2>&1");
            EXPECT_EQ(followed.exit_code, 0) << line << "\n" << followed.output;
        }
    }
    EXPECT_FALSE(holds_authority(home / ".pki/nssdb"));
    EXPECT_FALSE(holds_authority(firefox));
}

}  // namespace
}  // namespace zephrakon::test
