/*
 * Runs the phpMyAdmin service over a temporary data folder and checks the config file it leaves
 * there: the servers offered, the secret and language inside, the permissions, and when the file
 * is written again. The fixture owns the server list and the secret store and shares both with
 * each service it makes, so a test can change the list between two writes or compare the stored
 * secret with the text of the file. A second service over the same folder stands for the next run.
 */
#include "service/database/phpmyadmin_service.h"

#include <gtest/gtest.h>

#include "core/secrets/secret_store.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::service {
namespace {

namespace fs = std::filesystem;

// The write's success, or its error as the failure's text.
::testing::AssertionResult written_config(PhpMyAdminService& service)
{
    const auto written = service.write_phpmyadmin_config();
    if (!written)
        return ::testing::AssertionFailure() << written.error();
    return ::testing::AssertionSuccess();
}

// A service over a temporary data folder whose servers the test sets.
class PhpMyAdminServiceTest : public ::testing::Test {
protected:
    std::unique_ptr<PhpMyAdminService> make()
    {
        // The callback copies the list at the time it is called, so a server added later reaches a
        // service already made. It holds the fixture's address, so the service must not outlive
        // the fixture.
        return std::make_unique<PhpMyAdminService>(data, secrets, [this] { return servers; });
    }

    std::string config_text() const { return test::read_text(data / "phpmyadmin" / "config.inc.php"); }

    // The order of these members matters: data is built from temp, and secrets from data.
    test::TempFolder temp;
    fs::path data = temp / "data";
    core::SecretStore secrets{data / "secrets"};
    // The offer is expected with 10.6 first, which neither this order nor a comparison as text
    // ("10.11" sorts before "10.6") would give.
    std::vector<core::PhpMyAdminServer> servers{{"10.11", 3307}, {"10.6", 3306}};
};

TEST_F(PhpMyAdminServiceTest, TheConfigCarriesTheStoredSecretOwnerOnlyAndIsWrittenOnlyWhenItChanges)
{
    auto service = make();
    const auto offered = service->write_phpmyadmin_config();
    ASSERT_TRUE(offered) << offered.error();
    EXPECT_EQ(*offered, (std::vector<core::PhpMyAdminServer>{{"10.6", 3306}, {"10.11", 3307}}));
    const auto secret = secrets.read_secret(core::BlowfishSecretName);
    ASSERT_TRUE(secret);
    // 32 bytes written as hexadecimal, two characters each; hex2bin in the config turns them back.
    EXPECT_EQ(secret->size(), 64u);
    const fs::path file = data / "phpmyadmin" / "config.inc.php";
    EXPECT_NE(config_text().find("hex2bin('" + *secret + "')"), std::string::npos);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    // Unchanged: not written again, unless the file went.
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
    // Read back rather than computed, so that rounding by the file system can't upset the
    // comparison below.
    const auto written = fs::last_write_time(file);
    ASSERT_TRUE(written_config(*service));
    EXPECT_EQ(fs::last_write_time(file), written);
    fs::remove(file);
    ASSERT_TRUE(written_config(*service));
    EXPECT_TRUE(fs::exists(file));

    servers.push_back({"11.4", 3308});
    ASSERT_TRUE(written_config(*service));
    EXPECT_NE(config_text().find("'MariaDB 11.4'"), std::string::npos);

    // The next run keeps the secret and, with no login yet, the language written before.
    service->set_language("ku_IQ");
    ASSERT_TRUE(written_config(*service));
    // This service was never told a language, so 'ckb' can only come from what the first one left
    // on disk.
    auto next = make();
    ASSERT_TRUE(written_config(*next));
    EXPECT_NE(config_text().find("hex2bin('" + *secret + "')"), std::string::npos);
    EXPECT_NE(config_text().find("$cfg['DefaultLang'] = 'ckb';"), std::string::npos);
}

TEST_F(PhpMyAdminServiceTest, AStoredSecretThatIsNot32BytesIsReplacedAndAMissingFileMeansEnglish)
{
    std::string error;
    ASSERT_TRUE(test::kept(secrets.write_secret(core::BlowfishSecretName, "short"), error)) << error;
    ASSERT_TRUE(written_config(*make()));
    const auto secret = secrets.read_secret(core::BlowfishSecretName);
    ASSERT_TRUE(secret);
    EXPECT_EQ(secret->size(), 64u);
    EXPECT_NE(config_text().find("hex2bin('" + *secret + "')"), std::string::npos);
    EXPECT_NE(config_text().find("$cfg['DefaultLang'] = 'en';"), std::string::npos);
}

TEST_F(PhpMyAdminServiceTest, AFolderThatCantBeMadeIsTheError)
{
    // A plain file in the folder's place makes the creation fail for root too, which permissions
    // would not.
    temp.write("data/phpmyadmin", "a file where the folder goes");
    const auto offered = make()->write_phpmyadmin_config();
    ASSERT_FALSE(offered);
    // A search from position 0 matches only at the start, which leaves the system's own reason
    // after the colon open.
    EXPECT_EQ(offered.error().rfind("can't make phpMyAdmin's folders in " + (data / "phpmyadmin").string() + ": ", 0),
              0u)
        << offered.error();
    // The text was built: its secret is stored.
    EXPECT_TRUE(secrets.read_secret(core::BlowfishSecretName));
}

}  // namespace
}  // namespace zephrakon::service
