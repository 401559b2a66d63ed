/*
 * Checks adding, finding and removing a local certificate authority in real NSS databases, using
 * openssl to make certificates and certutil to prepare the databases and look into them. The
 * functions under test take no home folder, so both fixtures first point HOME at a temporary one.
 * RootStoreTest has just the database in .pki/nssdb; BrowserRootsTest starts without it and adds
 * Firefox profiles as a test needs them. TrustCache is asked between changes made without telling
 * it, so it has to notice them itself.
 */
#include "core/trust/root_store.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "core/trust/trust_cache.h"
#include "tests/support/environment_guard.h"
#include "tests/support/missing_package.h"
#include "tests/support/openssl_certificates.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

// An authority is accepted only with this constraint, marked critical, together with ServerOnly
// below.
const std::string LocalConstraints = "nameConstraints=critical,permitted;DNS:localhost";
const std::string ServerOnly = "extendedKeyUsage=serverAuth";
// The refusal is compared whole, so a change of its wording has to be made here as well.
constexpr const char* NotOurs =
    "this isn't a Zephrakon certificate authority limited to localhost, so it won't be added";

class RootStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A missing certutil fails the test instead of skipping it. A fatal failure here also
        // keeps the test body from running.
        if (test::run_shell_command("command -v certutil").exit_code != 0)
            FAIL() << test::missing_package("libnss3-tools");
        environment.set("HOME", home.path().string());
        std::filesystem::create_directories(home / ".pki/nssdb");
        // The "sql:" prefix selects the format kept in cert9.db, and the empty password keeps
        // certutil from asking for one.
        auto made = test::run_shell_command(
            "certutil -N -d " + test::shell_quote("sql:" + (home / ".pki/nssdb").string()) + " --empty-password");
        ASSERT_EQ(made.exit_code, 0) << made.output;
    }

    // Declared before the guard and so destroyed after it: the folder HOME points at outlives the
    // guard.
    test::TempFolder home;
    test::EnvironmentGuard environment;
};

TEST_F(RootStoreTest, OnlyTheLocalAuthorityIsAccepted)
{
    struct Row {
        const char* name;
        std::vector<std::string> extensions;
        bool expected;
    };
    // Each row after the first changes one of the two extensions, so a refusal can be put down to
    // that one change.
    const Row rows[] = {
        {"critical constraints and server authentication", {LocalConstraints, ServerOnly}, true},
        {"constraints not critical", {"nameConstraints=permitted;DNS:localhost", ServerOnly}, false},
        {"no constraints", {ServerOnly}, false},
        {"server and client authentication", {LocalConstraints, "extendedKeyUsage=serverAuth,clientAuth"}, false},
        {"no extended key usage", {LocalConstraints}, false},
        {"client authentication only", {LocalConstraints, "extendedKeyUsage=clientAuth"}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto der = test::openssl_self_signed(home.path(), "Check", row.extensions);
        ASSERT_FALSE(der.empty());
        EXPECT_EQ(is_local_ca(der), row.expected);
        base::Refusal refusal;
        // The accepted certificate really goes into the database and stays there for the later
        // rows; these must be refused all the same.
        EXPECT_EQ(test::kept(trust_ca(der), refusal).has_value(), row.expected);
        // A certificate refused by the rules must not be reported as the user having declined.
        EXPECT_FALSE(user_said_no(refusal));
        EXPECT_EQ(refusal.message, row.expected ? "" : NotOurs);
    }
    const std::vector<std::uint8_t> garbage = {0x30, 0x03, 0x02, 0x01, 0x00};
    EXPECT_FALSE(is_local_ca(garbage));
}

TEST_F(RootStoreTest, TrustAndUntrustRoundTrip)
{
    auto der = test::openssl_self_signed(home.path(), "Zephrakon local CA 0a1b2c3d", {LocalConstraints, ServerOnly});
    ASSERT_FALSE(der.empty());
    EXPECT_EQ(ca_is_trusted(der), TrustState::not_trusted);

    std::string error;
    ASSERT_TRUE(test::kept(trust_ca(der), error)) << error;
    EXPECT_EQ(ca_is_trusted(der), TrustState::trusted);
    // certutil reads the database itself, so this doesn't rest on ca_is_trusted() being right
    // about what trust_ca() did.
    auto listing =
        test::run_shell_command("certutil -L -d " + test::shell_quote("sql:" + (home / ".pki/nssdb").string()));
    EXPECT_NE(listing.output.find("Zephrakon local CA 0a1b2c3d"), std::string::npos) << listing.output;
    ASSERT_TRUE(test::kept(trust_ca(der), error)) << error;  // already there: unchanged

    ASSERT_TRUE(test::kept(untrust_ca(der), error)) << error;
    EXPECT_EQ(ca_is_trusted(der), TrustState::not_trusted);
    EXPECT_TRUE(test::kept(untrust_ca(der), error)) << error;  // not there: nothing to do
    // The message is still empty after all four calls, so repeating an addition or a removal isn't
    // reported as an error.
    EXPECT_EQ(error, "");
}

// Removing a certificate that isn't in the store succeeds, but bytes that can't be read as one are
// an error. ca_is_trusted() has no error to give for them and answers not_trusted.
TEST_F(RootStoreTest, UntrustRefusesBytesThatAreNoCertificate)
{
    base::Refusal refusal;
    const std::vector<std::uint8_t> garbage = {1, 2, 3};
    EXPECT_FALSE(test::kept(untrust_ca(garbage), refusal));
    EXPECT_FALSE(user_said_no(refusal));
    EXPECT_EQ(refusal.message, "opening your certificate store failed (the bytes are not a certificate)");
    EXPECT_EQ(ca_is_trusted(garbage), TrustState::not_trusted);
}

TEST_F(RootStoreTest, TheCacheFollowsChangesToTheDatabase)
{
    auto der = test::openssl_self_signed(home.path(), "Cached", {LocalConstraints, ServerOnly});
    auto other = test::openssl_self_signed(home.path(), "Other", {LocalConstraints, ServerOnly});
    TrustCache cache;
    // This first "no" is now known to the cache; the answer after trust_ca() shows that it isn't
    // repeated once the database has changed.
    EXPECT_EQ(cache.ca_is_trusted(der), TrustState::not_trusted);
    std::string error;
    ASSERT_TRUE(test::kept(trust_ca(der), error)) << error;
    EXPECT_EQ(cache.ca_is_trusted(der), TrustState::trusted);
    // Answers belong to one certificate: asking about another gives its own "no" and leaves the
    // "yes" for the first in place.
    EXPECT_EQ(cache.ca_is_trusted(other), TrustState::not_trusted);
    EXPECT_EQ(cache.ca_is_trusted(der), TrustState::trusted);
    ASSERT_TRUE(test::kept(untrust_ca(der), error)) << error;
    EXPECT_EQ(cache.ca_is_trusted(der), TrustState::not_trusted);
}

// A HOME with Chromium's database missing and Firefox profiles of their own databases, listed in
// the classic profiles.ini.
class BrowserRootsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (test::run_shell_command("command -v certutil").exit_code != 0)
            FAIL() << test::missing_package("libnss3-tools");
        environment.set("HOME", home.path().string());
        // Set as well as HOME, so that a value from the shell running the tests can't lead to the
        // user's real Firefox profiles.
        environment.set("XDG_CONFIG_HOME", (home / ".config").string());
        der = test::openssl_self_signed(home.path(), "Zephrakon local CA 0a1b2c3d", {LocalConstraints, ServerOnly});
        ASSERT_FALSE(der.empty());
    }

    // A profile with a fresh database, listed with those before it.
    std::filesystem::path add_profile(const std::string& name)
    {
        // The text grows and the whole file is written again each time: adding "one" and then
        // "two" leaves [Profile0] and [Profile1] in it. The name serves as the relative Path too,
        // so it must match the folder made below.
        profiles_ini +=
            "[Profile" + std::to_string(profile_count++) + "]\nName=" + name + "\nIsRelative=1\nPath=" + name + "\n\n";
        (void)home.write(".mozilla/firefox/profiles.ini", profiles_ini);
        const std::filesystem::path folder = home / ".mozilla/firefox" / name;
        std::filesystem::create_directories(folder);
        auto made = test::run_shell_command("certutil -N -d " + test::shell_quote("sql:" + folder.string()) +
                                            " --empty-password");
        // EXPECT rather than ASSERT, because ASSERT can be used only in a function that returns
        // nothing.
        EXPECT_EQ(made.exit_code, 0) << made.output;
        return folder;
    }

    std::string listing(const std::filesystem::path& folder)
    {
        return test::run_shell_command("certutil -L -d " + test::shell_quote("sql:" + folder.string())).output;
    }

    // True only if the authority is listed with the trust flags "C,,", that is, trusted to issue
    // server certificates and for nothing else. The blanks are the padding of certutil's name
    // column, so another nickname would need a different number of them.
    bool holds(const std::filesystem::path& folder)
    {
        return listing(folder).find("Zephrakon local CA 0a1b2c3d                                  C,,") !=
            std::string::npos;
    }

    void make_read_only(const std::filesystem::path& folder)
    {
        std::filesystem::permissions(folder / "cert9.db", std::filesystem::perms::owner_read);
        // Without write permission no new file, such as SQLite's journal, can be made beside the
        // database. The exec permission stays so that the files inside can still be opened and
        // read.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }

    test::TempFolder home;
    test::EnvironmentGuard environment;
    std::vector<std::uint8_t> der;
    std::string profiles_ini;
    int profile_count = 0;
};

TEST_F(BrowserRootsTest, EveryDatabaseGetsTheAuthorityAndLosesItAgain)
{
    const std::filesystem::path one = add_profile("one");
    const std::filesystem::path two = add_profile("two");
    // An authority with the same extensions as ours, put in by hand. It shows further down that
    // removal goes by the certificate and not by its kind.
    auto theirs = test::openssl_self_signed(home.path(), "Someone else's", {LocalConstraints, ServerOnly});
    // certutil takes the certificate from a file.
    test::write_bytes(home / "theirs.der", theirs);
    ASSERT_EQ(test::run_shell_command("certutil -A -d " + test::shell_quote("sql:" + two.string()) +
                                      " -n \"Someone else's\" -t C,, -i " +
                                      test::shell_quote((home / "theirs.der").string()))
                  .exit_code,
              0);
    EXPECT_EQ(ca_is_trusted(der), TrustState::not_trusted);

    std::string error;
    const auto report = test::kept(trust_ca(der), error);
    ASSERT_TRUE(report) << error;
    // Chromium is reached although its database didn't exist: trust_ca() makes it, as the listing
    // below confirms.
    EXPECT_EQ(browsers_text(report->reached), "Chromium, Firefox (2 profiles)");
    EXPECT_TRUE(report->failures.empty());
    EXPECT_TRUE(holds(home / ".pki/nssdb"));
    EXPECT_TRUE(holds(one));
    EXPECT_TRUE(holds(two));
    EXPECT_EQ(ca_is_trusted(der), TrustState::trusted);

    // The authority in Chromium's database alone isn't trust: a Firefox profile that lacks it counts.
    const std::filesystem::path three = add_profile("three");
    EXPECT_EQ(ca_is_trusted(der), TrustState::not_trusted);
    // Only the database passed in is written to, and only because the authority is already trusted
    // elsewhere; the last lines of this test show the other case. Nothing is returned, so the
    // listing has to show the result.
    extend_trust(der, {BrowserDatabase{"Firefox", "three", three}});
    EXPECT_TRUE(holds(three));
    EXPECT_EQ(ca_is_trusted(der), TrustState::trusted);

    ASSERT_TRUE(test::kept(untrust_ca(der), error)) << error;
    for (const auto& folder : {home / ".pki/nssdb", one, two, three})
        EXPECT_FALSE(holds(folder)) << folder;
    // The other authority must outlive the removal of ours from the same database.
    EXPECT_NE(listing(two).find("Someone else's"), std::string::npos) << listing(two);
    EXPECT_EQ(ca_is_trusted(der), TrustState::not_trusted);
    extend_trust(der, {BrowserDatabase{"Firefox", "three", three}});  // trusted nowhere: nothing to extend
    EXPECT_FALSE(holds(three));
}

TEST_F(BrowserRootsTest, AReadOnlyProfileIsNamedWhileTheOthersAreTrusted)
{
    // Permission bits don't stop root, so the failures expected below wouldn't happen.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes read-only files";
    const std::filesystem::path open = add_profile("open");
    const std::filesystem::path locked = add_profile("locked");
    make_read_only(locked);
    std::string error;
    const auto report = test::kept(trust_ca(der), error);
    ASSERT_TRUE(report) << error;
    // One Firefox profile was reached, so no count is shown. The locked one is in failures
    // instead: a partial success is a report, not an error.
    EXPECT_EQ(browsers_text(report->reached), "Chromium, Firefox");
    EXPECT_EQ(report->failures,
              std::vector<std::string>{"Firefox profile \"locked\" (" + locked.string() +
                                       "): function failed: SEC_ERROR_READ_ONLY: security "
                                       "library: read-only database."});
    EXPECT_TRUE(holds(open));
    // A read-only profile without the authority doesn't turn the answer to "no", unlike the
    // writable profile "three" in the test before.
    EXPECT_EQ(ca_is_trusted(der), TrustState::trusted);
    ASSERT_TRUE(test::kept(untrust_ca(der), error)) << error;  // nothing to take out of the read-only one
    EXPECT_FALSE(holds(open));

    // With every database read-only, nothing is added and the first reason is the error.
    make_read_only(home / ".pki/nssdb");
    make_read_only(open);
    // Here no database could be written, so the call fails as a whole. The message gives the
    // reason without the label of a database.
    EXPECT_FALSE(test::kept(trust_ca(der), error));
    EXPECT_EQ(error,
              "adding the certificate failed (function failed: SEC_ERROR_READ_ONLY: security library: "
              "read-only database.)");
    for (const auto& folder : {home / ".pki/nssdb", open, locked})
        EXPECT_FALSE(holds(folder)) << folder;
    EXPECT_EQ(ca_is_trusted(der), TrustState::not_trusted);
    // Entries can't be removed from a folder without write permission, so it is given back before
    // the temporary home is cleaned up.
    for (const auto& folder : {home / ".pki/nssdb", open, locked})
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
}

// A profile that never had the authority gets it when the cache is asked; one that had it and lost
// it is left alone, so a removal by hand isn't undone.
TEST_F(BrowserRootsTest, TheCacheCoversAProfileMadeAfterTheTrustButNotOneClearedByHand)
{
    const std::filesystem::path early = add_profile("early");
    std::string error;
    ASSERT_TRUE(test::kept(trust_ca(der), error)) << error;
    TrustCache cache;
    // Asked before the new profile exists, so the cache has a "yes" to start from.
    EXPECT_EQ(cache.ca_is_trusted(der), TrustState::trusted);

    const std::filesystem::path late = add_profile("late");
    EXPECT_FALSE(holds(late));
    EXPECT_EQ(cache.ca_is_trusted(der), TrustState::trusted);
    // The question itself added the authority: the listing taken just before it showed none.
    EXPECT_TRUE(holds(late));

    ASSERT_EQ(test::run_shell_command("certutil -D -d " + test::shell_quote("sql:" + early.string()) +
                                      " -n 'Zephrakon local CA 0a1b2c3d'")
                  .exit_code,
              0);
    EXPECT_EQ(cache.ca_is_trusted(der), TrustState::not_trusted);
    EXPECT_FALSE(holds(early));
}

// No certificate is passed in; the databases are searched for authorities of ours. The nickname is
// the same in both, so the folder tells the entries apart, with Chromium's first.
TEST_F(BrowserRootsTest, TheNicknamesOfTheAuthorityAreFoundInEveryDatabase)
{
    const std::filesystem::path one = add_profile("one");
    std::string error;
    ASSERT_TRUE(test::kept(trust_ca(der), error)) << error;
    std::vector<std::string> found;
    for (const AuthorityNickname& entry : local_ca_nicknames())
        found.push_back(entry.folder.string() + " " + entry.nickname);
    EXPECT_EQ(found,
              (std::vector<std::string>{(home / ".pki/nssdb").string() + " Zephrakon local CA 0a1b2c3d",
                                        one.string() + " Zephrakon local CA 0a1b2c3d"}));
}

// Plain TEST, since these texts need neither a home nor certutil.
TEST(TrustStateText, NamesTheThreeStates)
{
    EXPECT_EQ(trust_state_text(TrustState::trusted), "yes");
    EXPECT_EQ(trust_state_text(TrustState::not_trusted), "no");
    EXPECT_EQ(trust_state_text(TrustState::unsupported), "unsupported");
}

}  // namespace
}  // namespace zephrakon::core
