// The series requests' handlers over a service record with the real database service and Debian's
// MariaDB installed as a runtime: what each answers, and that each brings the servers in line with
// the settings once. The service's reads of the settings count its reconciliations.
#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/mariadb/mariadb_paths.h"
#include "core/secrets/secret_names.h"
#include "core/settings/config_file.h"
#include "core/settings/data_folder.h"
#include "service/database/database_service.h"
#include "service/host/requests/database_requests.h"
#include "service/host/service.h"
#include "service/host/wiring/registry_wiring.h"
#include "tests/support/debian_mariadb.h"
#include "tests/support/free_ports.h"
#include "tests/support/missing_package.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace zephrakon::service {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using Handler = DatabaseHandlerResult (*)(Service&, const json&, json&);

class DatabaseHandlersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        version = test::debian_mariadb_version();
        if (version.empty())
            FAIL() << test::missing_package("mariadb-server");
        series = core::version_to_series(version);
        first_public_port = test::free_port_run(100);
        ASSERT_NE(first_public_port, 0);
        auto saved = core::save_config(core::config_path(data.path()), core::AppConfig{});
        ASSERT_TRUE(saved) << saved.error();
        make_registry(service, data.path());
        service.secrets = std::make_unique<core::SecretStore>(core::secrets_dir(data.path()));
    }

    // The database side as the host wires it, without the supervise thread's own rounds (an hour
    // apart here), so that only the requests reconcile.
    void start_databases()
    {
        DatabaseOptions options;
        options.data_folder = data.path();
        options.read_config = [&store = *service.config, this] {
            reconciles.fetch_add(1);
            return store.read_shared();
        };
        options.reconcile_seconds = 3600;
        options.first_public_port = first_public_port;
        service.databases = std::make_unique<DatabaseService>(std::move(options), *service.secrets);
        service.databases->start();
    }

    // The handler's result (its refusal fails the test) and how many reconciliations it ran.
    std::pair<json, int> answer(Handler handler, const json& params)
    {
        const int before = reconciles.load();
        json result;
        const auto refusal = handler(service, params, result);
        EXPECT_FALSE(refusal) << refusal->code << ": " << refusal->message;
        return {result, reconciles.load() - before};
    }

    [[nodiscard]] std::string server_state()
    {
        for (const ServerStatus& server : service.databases->current_servers())
            if (server.series == series)
                return server_state_name(server.state);
        return "none";
    }

    test::TempFolder data;
    std::string version;  // Debian's MariaDB, such as 10.11.19
    std::string series;   // 10.11
    std::uint16_t first_public_port = 0;
    std::atomic<int> reconciles{0};
    Service service;  // declared last: it goes before what its database side reads
};

TEST_F(DatabaseHandlersTest, EachSeriesRequestReconcilesOnceAndListsWhatThatLeft)
{
    test::make_debian_mariadb_runtime(core::DataFolder(data.path()).runtimes());
    start_databases();
    const struct {
        const char* name;
        Handler handler;
        json params;
        bool kept;  // the listed server's keep_running, which only a reconciliation takes from the settings
    } rows[] = {
        {"database.get", database_get, {{"series", series}}, false},
        {"database.set", database_set, {{"series", series}, {"keep_running", true}}, true},
        {"database.server start", database_server, {{"series", series}, {"action", "start"}}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto [result, count] = answer(row.handler, row.params);
        EXPECT_EQ(count, 1);
        if (!result["server"].is_object()) {
            ADD_FAILURE() << "no server listed: " << result;
            continue;
        }
        EXPECT_EQ(result["server"]["port"], first_public_port);
        EXPECT_EQ(result["server"]["version"], version);
        EXPECT_EQ(result["server"]["keep_running"], row.kept);
    }
    EXPECT_TRUE(test::wait_until([&] { return server_state() == "running"; }, 180s)) << server_state();
}

// The Database page's first ask for a series installed after the service started offers its
// server to be started, without waiting for the supervise thread's next round.
TEST_F(DatabaseHandlersTest, ASeriesInstalledSinceTheLastReconciliationIsListedByTheNextGet)
{
    start_databases();
    const json params = {{"series", series}};
    EXPECT_TRUE(answer(database_get, params).first["server"].is_null());
    test::make_debian_mariadb_runtime(core::DataFolder(data.path()).runtimes());
    const json result = answer(database_get, params).first;
    ASSERT_TRUE(result["server"].is_object()) << result;
    EXPECT_EQ(result["server"]["version"], version);
    EXPECT_EQ(result["server"]["state"], "sleeping");
}

}  // namespace
}  // namespace zephrakon::service
