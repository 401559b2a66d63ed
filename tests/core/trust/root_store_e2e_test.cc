#include "core/trust/root_store.h"

#include <gtest/gtest.h>

#include "core/trust/trust_cache.h"
#include "tests/support/environment_guard.h"
#include "tests/support/openssl_certificates.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

const std::string LocalConstraints = "nameConstraints=critical,permitted;DNS:localhost";
const std::string ServerOnly = "extendedKeyUsage=serverAuth";
constexpr const char* NotOurs = "this isn't a Zephrakon certificate authority limited to localhost, so it won't be added";

class RootStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (test::run_shell_command("command -v certutil").exit_code != 0)
            GTEST_SKIP() << "certutil (libnss3-tools) is not installed";
        environment.set("HOME", home.path().string());
        std::filesystem::create_directories(home / ".pki/nssdb");
        auto made = test::run_shell_command("certutil -N -d " + test::shell_quote("sql:" + (home / ".pki/nssdb").string()) +
                                            " --empty-password");
        ASSERT_EQ(made.exit_code, 0) << made.output;
    }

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
    const Row rows[] = {
        { "critical constraints and server authentication", { LocalConstraints, ServerOnly }, true },
        { "constraints not critical", { "nameConstraints=permitted;DNS:localhost", ServerOnly }, false },
        { "no constraints", { ServerOnly }, false },
        { "server and client authentication", { LocalConstraints, "extendedKeyUsage=serverAuth,clientAuth" }, false },
        { "no extended key usage", { LocalConstraints }, false },
        { "client authentication only", { LocalConstraints, "extendedKeyUsage=clientAuth" }, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto der = test::openssl_self_signed(home.path(), "Check", row.extensions);
        ASSERT_FALSE(der.empty());
        EXPECT_EQ(is_local_ca(der), row.expected);
        bool said_no = true;
        std::string error;
        EXPECT_EQ(trust_ca(der, said_no, error), row.expected);
        EXPECT_FALSE(said_no);
        EXPECT_EQ(error, row.expected ? "" : NotOurs);
    }
    const std::vector<std::uint8_t> garbage = { 0x30, 0x03, 0x02, 0x01, 0x00 };
    EXPECT_FALSE(is_local_ca(garbage));
}

TEST_F(RootStoreTest, TrustAndUntrustRoundTrip)
{
    auto der = test::openssl_self_signed(home.path(), "Zephrakon local CA 0a1b2c3d", { LocalConstraints, ServerOnly });
    ASSERT_FALSE(der.empty());
    EXPECT_EQ(ca_is_trusted(der), TrustState::not_trusted);

    bool said_no = true;
    std::string error;
    ASSERT_TRUE(trust_ca(der, said_no, error)) << error;
    EXPECT_FALSE(said_no);
    EXPECT_EQ(ca_is_trusted(der), TrustState::trusted);
    auto listing = test::run_shell_command("certutil -L -d " +
                                           test::shell_quote("sql:" + (home / ".pki/nssdb").string()));
    EXPECT_NE(listing.output.find("Zephrakon local CA 0a1b2c3d"), std::string::npos) << listing.output;
    ASSERT_TRUE(trust_ca(der, said_no, error)) << error;  // already there: unchanged

    ASSERT_TRUE(untrust_ca(der, said_no, error)) << error;
    EXPECT_EQ(ca_is_trusted(der), TrustState::not_trusted);
    EXPECT_TRUE(untrust_ca(der, said_no, error)) << error;  // not there: nothing to do
    EXPECT_EQ(error, "");
}

TEST_F(RootStoreTest, UntrustRefusesBytesThatAreNoCertificate)
{
    bool said_no = true;
    std::string error;
    const std::vector<std::uint8_t> garbage = { 1, 2, 3 };
    EXPECT_FALSE(untrust_ca(garbage, said_no, error));
    EXPECT_FALSE(said_no);
    EXPECT_EQ(error, "opening your certificate store failed (the bytes are not a certificate)");
    EXPECT_EQ(ca_is_trusted(garbage), TrustState::not_trusted);
}

TEST_F(RootStoreTest, TheCacheFollowsChangesToTheDatabase)
{
    auto der = test::openssl_self_signed(home.path(), "Cached", { LocalConstraints, ServerOnly });
    auto other = test::openssl_self_signed(home.path(), "Other", { LocalConstraints, ServerOnly });
    TrustCache cache;
    EXPECT_EQ(cache.ca_is_trusted(der), TrustState::not_trusted);
    bool said_no = false;
    std::string error;
    ASSERT_TRUE(trust_ca(der, said_no, error)) << error;
    EXPECT_EQ(cache.ca_is_trusted(der), TrustState::trusted);
    EXPECT_EQ(cache.ca_is_trusted(other), TrustState::not_trusted);
    EXPECT_EQ(cache.ca_is_trusted(der), TrustState::trusted);
    ASSERT_TRUE(untrust_ca(der, said_no, error)) << error;
    EXPECT_EQ(cache.ca_is_trusted(der), TrustState::not_trusted);
}

TEST(TrustStateText, NamesTheThreeStates)
{
    EXPECT_EQ(trust_state_text(TrustState::trusted), "yes");
    EXPECT_EQ(trust_state_text(TrustState::not_trusted), "no");
    EXPECT_EQ(trust_state_text(TrustState::unsupported), "unsupported");
}

}  // namespace
}  // namespace zephrakon::core
