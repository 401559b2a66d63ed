// Serves one php-cgi pool on the given loopback ports until it is ended (SIGTERM): the pool
// sleeps until a connection waits, and after the idle seconds without activity sleeps again.
// Used by bench/php-pool; its workers end with it.
//   php_pool_serve <web folder> <php folder> <idle seconds> <port>...
// It prints "ready" once it listens, then every new state of the pool (running, sleeping, failed).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "service/backends/php_pool_supervisor.h"

int main(int argc, char** argv)
{
    using namespace zephrakon::core;
    if (argc < 5) {
        std::fprintf(stderr, "usage: php_pool_serve <web folder> <php folder> <idle seconds> <port>...\n");
        return 2;
    }
    try {
        PhpPoolPlan plan;
        plan.name = "php-bench";
        plan.php_version = "bench";
        plan.php_folder = argv[2];
        plan.sites = {"bench"};
        for (int i = 4; i < argc; ++i)
            plan.ports.push_back(static_cast<std::uint16_t>(std::stoul(argv[i])));
        PhpPoolSupervisor supervisor(argv[1], std::stoll(argv[3]));
        supervisor.reload({plan});
        nlohmann::json status = supervisor.status();
        if (status.empty() || status[0].contains("error")) {
            std::fprintf(stderr, "php_pool_serve: %s\n", status.empty() ? "no pool" : status[0]["error"].get<std::string>().c_str());
            return 1;
        }
        std::printf("ready\n");
        std::fflush(stdout);
        // Each change of state as a line, for the script that watches the pool.
        std::string last = "sleeping";
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::string state = supervisor.status()[0]["state"];
            if (state != last) {
                std::printf("%s\n", state.c_str());
                std::fflush(stdout);
                last = state;
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "php_pool_serve: %s\n", error.what());
        return 1;
    }
}
