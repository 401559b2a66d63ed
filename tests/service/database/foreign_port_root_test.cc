// Another user's program on a series' own port (root plays that user): the test user's database
// service keeps the series off and says why, rather than moving it to another port that its
// projects' settings don't name while their logins would reach the other user's program.
#include <mutex>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/mariadb/mariadb_paths.h"
#include "core/secrets/secret_names.h"
#include "core/secrets/secret_store.h"
#include "core/settings/app_config.h"
#include "core/settings/config_file.h"
#include "core/settings/data_folder.h"
#include "service/database/database_service.h"
#include "service/host/requests/database_answers.h"
#include "tests/support/debian_mariadb.h"
#include "tests/support/free_ports.h"
#include "tests/support/missing_package.h"
#include "tests/support/other_user.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::test {
namespace {

// As the test user: a data folder whose series had `port`, a service over it, and what it shows.
std::string service_beside_a_foreign_port(const std::string& version, std::uint16_t port)
{
    TempFolder data;
    const auto install = make_debian_mariadb_runtime(core::DataFolder(data.path()).runtimes());
    const auto paths = core::find_mariadb(install, version, data.path());
    std::filesystem::create_directories(paths.home);
    data.write(std::filesystem::relative(paths.home / "port", data.path()).string(), std::to_string(port) + "\n");
    if (auto saved = core::save_config(core::config_path(data.path()), core::AppConfig{}); !saved)
        return "config: " + saved.error();
    const core::SecretStore secrets(core::secrets_dir(data.path()));
    std::mutex lock;
    std::string text;
    service::DatabaseOptions options;
    options.data_folder = data.path();
    options.first_public_port = free_port_run(100);
    options.log = [&](const std::string& line) {
        std::lock_guard guard(lock);
        text += "log: " + line + "\n";
    };
    service::DatabaseService database(std::move(options), secrets);
    database.start();
    const nlohmann::json servers = service::servers_json(database.servers());
    base::Refusal refusal;
    (void)kept(database.root_login(paths.series), refusal);
    database.stop_all();
    std::lock_guard guard(lock);
    return text + "servers: " + servers.dump() + "\n" + refusal.code + ": " + refusal.message + "\n";
}

TEST(ForeignPortHolder, ASeriesStaysOffWhileAnotherUsersProgramHoldsItsPort)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as two users";
    const auto user = test_user();
    if (!user)
        GTEST_SKIP() << "no test user";
    const std::string version = debian_mariadb_version();
    ASSERT_FALSE(version.empty()) << missing_package("mariadb-server");
    const std::uint16_t port = free_ports(1)[0];
    const auto foreign = platform::listen_on_port(port);
    ASSERT_TRUE(foreign) << foreign.error();

    const auto report = run_as_user(*user, [&] { return service_beside_a_foreign_port(version, port); });
    ASSERT_TRUE(report.has_value());
    const std::string off = "MariaDB " + core::version_to_series(version) +
        " is off: another program listens on its port " + std::to_string(port) +
        ", which its projects' settings name; it takes the port back once that program lets go of it";
    EXPECT_EQ(*report, "log: " + off + "\nservers: {\"servers\":[]}\ndatabase_off: " + off + "\n");
}

}  // namespace
}  // namespace zephrakon::test
