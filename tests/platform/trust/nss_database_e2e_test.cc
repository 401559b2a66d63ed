/*
 * Runs the NSS database functions against real databases that certutil makes under a temporary
 * HOME, and against missing, read-only and damaged ones. The usual course is to create a database,
 * generate self-signed certificates, change the database through the functions and compare the
 * lookup's answer, at times also certutil's own listing. The last two tests replace PATH, so
 * whatever needs the real tools has to run before that.
 */
#include "platform/trust/nss_database.h"

#include <optional>
#include <span>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/environment_guard.h"
#include "tests/support/missing_package.h"
#include "tests/support/openssl_certificates.h"
#include "tests/support/process_helper.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::platform {
namespace {

// Gives a test its own HOME and the path of a database in it. SetUp doesn't create that database:
// tests that need one call create_database(), the others start without it.
class NssDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // FAIL ends SetUp and GoogleTest then leaves out the test's body, so a machine without
        // certutil shows failures, not skipped tests.
        if (test::run_shell_command("command -v certutil").exit_code != 0)
            FAIL() << test::missing_package("libnss3-tools");
        environment.set("HOME", home.path().string());
        database = home / ".pki/nssdb";
    }

    void create_database()
    {
        std::filesystem::create_directories(database);
        // The "sql:" prefix chooses the SQLite format, which keeps certificates in cert9.db.
        // Prefix and path are quoted together as one shell word.
        auto made = test::run_shell_command("certutil -N -d " + test::shell_quote("sql:" + database.string()) +
                                            " --empty-password");
        ASSERT_EQ(made.exit_code, 0) << made.output;
    }

    // The lookup's answer; none when it was refused, the reason then in `refused`.
    std::optional<NssLookup> contains(std::span<const std::uint8_t> der)
    {
        auto lookup = nss_contains(database, der);
        if (!lookup) {
            refused = lookup.error();
            return std::nullopt;
        }
        return *lookup;
    }

    // What certutil itself reports, independent of the functions under test. The exit code isn't
    // looked at, so a failed call shows up as text without the expected line.
    std::string listing()
    {
        return test::run_shell_command("certutil -L -d " + test::shell_quote("sql:" + database.string())).output;
    }

    test::TempFolder home;
    test::EnvironmentGuard environment;
    std::filesystem::path database;
    std::string refused;  // the reason of the last refused lookup
};

// The refusal's message of a change; empty when it went through.
std::string failure_of(const base::Result<void>& change)
{
    return change ? std::string() : change.error();
}

TEST_F(NssDatabaseTest, AddLookUpAndRemoveTheExactCertificate)
{
    create_database();
    auto first = test::openssl_self_signed(home.path(), "Test authority", {});
    auto second = test::openssl_self_signed(home.path(), "Other authority", {});
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(contains(first), NssLookup::absent) << refused;

    ASSERT_EQ(failure_of(nss_add(database, first, "Test authority")), "");
    ASSERT_EQ(failure_of(nss_add(database, second, "Other authority")), "");
    // The spaces are certutil's column layout. "C,," puts the flag C in the first of three fields,
    // the one for TLS, and leaves those for e-mail and code signing empty.
    EXPECT_NE(listing().find("Test authority                                               C,,"), std::string::npos)
        << listing();
    EXPECT_EQ(contains(first), NssLookup::found) << refused;
    EXPECT_EQ(contains(second), NssLookup::found) << refused;

    ASSERT_EQ(failure_of(nss_remove(database, first)), "");
    EXPECT_EQ(contains(first), NssLookup::absent) << refused;
    EXPECT_EQ(contains(second), NssLookup::found) << refused;
    EXPECT_EQ(failure_of(nss_remove(database, first)), "");  // already gone
}

TEST_F(NssDatabaseTest, RemovingKeepsAnotherCertificateOfTheSameNickname)
{
    create_database();
    auto ours = test::openssl_self_signed(home.path(), "Shared name", {});
    // The two share a name but differ in their bytes, so a removal that went by nickname alone
    // could take the wrong one.
    auto theirs = test::openssl_self_signed(home.path(), "Shared name", {});
    ASSERT_EQ(failure_of(nss_add(database, theirs, "Shared name")), "");
    ASSERT_EQ(failure_of(nss_add(database, ours, "Shared name")), "");
    ASSERT_EQ(failure_of(nss_remove(database, ours)), "");
    EXPECT_EQ(contains(ours), NssLookup::absent);
    EXPECT_EQ(contains(theirs), NssLookup::found);
}

TEST_F(NssDatabaseTest, AddMakesAMissingDatabaseAndTheStampFollowsChanges)
{
    // Until the add below there is no database, and neither the stamp, the lookup nor the removal
    // treats that as an error.
    EXPECT_EQ(nss_database_stamp(database), std::nullopt);
    auto certificate = test::openssl_self_signed(home.path(), "New database", {});
    EXPECT_EQ(contains(certificate), NssLookup::absent);
    EXPECT_EQ(failure_of(nss_remove(database, certificate)), "");
    ASSERT_EQ(failure_of(nss_add(database, certificate, "New database")), "");
    EXPECT_TRUE(std::filesystem::exists(database / "cert9.db"));
    auto before = nss_database_stamp(database);
    // Without a first stamp the comparison at the end would pass for any later one.
    ASSERT_TRUE(before);
    ASSERT_EQ(failure_of(nss_remove(database, certificate)), "");
    EXPECT_NE(nss_database_stamp(database), before);
}

TEST_F(NssDatabaseTest, ACertificateWithoutServerTrustIsUntrustedUntilAddedAgain)
{
    create_database();
    auto certificate = test::openssl_self_signed(home.path(), "Plain", {});
    const std::filesystem::path pem = home / "plain.der";
    (void)home.write("plain.der", std::string(certificate.begin(), certificate.end()));
    // "-t ,," leaves all three trust fields empty: the certificate is in the database, yet the
    // lookup must tell this apart from both found and absent.
    auto imported = test::run_shell_command("certutil -A -d " + test::shell_quote("sql:" + database.string()) +
                                            " -n 'By hand' -t ,, -i " + test::shell_quote(pem.string()));
    ASSERT_EQ(imported.exit_code, 0) << imported.output;
    EXPECT_EQ(contains(certificate), NssLookup::untrusted) << refused;
    // The same certificate is there already, so adding it changes its trust from ",," to "C,," and
    // keeps the nickname "By hand"; the new name isn't stored.
    ASSERT_EQ(failure_of(nss_add(database, certificate, "Other name")), "");
    EXPECT_EQ(contains(certificate), NssLookup::found) << refused;
    EXPECT_NE(listing().find("By hand                                                      C,,"), std::string::npos)
        << listing();
    EXPECT_EQ(listing().find("Other name"), std::string::npos) << listing();
    auto nicknames = nss_nicknames(database);
    ASSERT_TRUE(nicknames) << nicknames.error();
    EXPECT_EQ(*nicknames, std::vector<std::string>{"By hand"});
}

TEST_F(NssDatabaseTest, AReadOnlyDatabaseIsReadButNotChanged)
{
    // Permission bits don't stop root, so the refusal expected below wouldn't come.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes read-only files";
    create_database();
    auto certificate = test::openssl_self_signed(home.path(), "Read only", {});
    std::filesystem::permissions(database / "cert9.db", std::filesystem::perms::owner_read);
    std::filesystem::permissions(database, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(nss_database_writable(database));
    EXPECT_EQ(contains(certificate), NssLookup::absent) << refused;
    EXPECT_EQ(failure_of(nss_add(database, certificate, "Read only")),
              "function failed: SEC_ERROR_READ_ONLY: security library: read-only database.");
    // Files can't be deleted from a folder without write permission, so it has to come back before
    // the temporary folder is removed.
    std::filesystem::permissions(database, std::filesystem::perms::owner_all);
}

TEST_F(NssDatabaseTest, ADamagedDatabaseFailsWithCertutilsMessage)
{
    std::filesystem::create_directories(database);
    (void)home.write(".pki/nssdb/cert9.db", "not a database");
    auto certificate = test::openssl_self_signed(home.path(), "Any", {});
    // An unreadable database must give a refusal, not the answer absent.
    EXPECT_EQ(contains(certificate), std::nullopt);
    EXPECT_FALSE(refused.empty());
    EXPECT_EQ(refused.find("certutil: "), std::string::npos) << refused;
}

TEST_F(NssDatabaseTest, WithoutCertutilOnThePathTheMessageSaysWhatToInstall)
{
    create_database();
    auto certificate = test::openssl_self_signed(home.path(), "Any", {});
    test::TempFolder empty;
    // Set only now, because create_database() finds certutil through PATH.
    environment.set("PATH", empty.path().string());
    EXPECT_EQ(failure_of(nss_add(database, certificate, "Any")),
              "certutil isn't installed; install it with: sudo apt install libnss3-tools");
}

// certutil is started like every other child: only the three standard descriptors reach it.
TEST_F(NssDatabaseTest, CertutilGetsNoDescriptorOfOurs)
{
    create_database();
    test::TempFolder tools;
    const auto fds = tools / "fds";
    // Takes certutil's place on the PATH set below; exec turns the shell into the helper, which
    // writes its open descriptors to `fds`.
    const auto script = tools.write(
        "certutil", "#!/bin/sh\nexec " + test::process_helper_path().string() + " into " + fds.string() + " fds\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    environment.set("PATH", tools.path().string());
    // dup() returns a descriptor without close-on-exec, so the child would inherit it unless the
    // code that starts certutil prevents that.
    int leaked = ::dup(1);
    ASSERT_GE(leaked, 0);
    auto nicknames = nss_nicknames(database);
    EXPECT_TRUE(nicknames) << nicknames.error();
    ::close(leaked);
    EXPECT_EQ(test::read_text(fds), "0 1 2\n");
}

}  // namespace
}  // namespace zephrakon::platform
