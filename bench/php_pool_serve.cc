// Serves one php-cgi pool of the given number of workers on the given loopback port until it is
// ended (SIGTERM): the pool sleeps until a connection waits, and after the idle seconds without
// activity sleeps again. The plan has the shape the service gives its pools: one port that all
// the workers share.
// Used by bench/php-pool; its workers end with it. The pool is driven by the service's own pool
// loop, so the figures are those of what the service runs.
//   php_pool_serve <web folder> <php folder> <idle seconds> <workers> <port>
// It prints "loop: " and the loop's name, "ready" once it listens, then every new state of the
// pool (running, sleeping, failed).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "service/host/wiring/php_pool_host.h"
#include "service/web/pool_loop.h"

int main(int argc, char** argv)
{
    using namespace zephrakon::service;
    using namespace zephrakon::core;
    if (argc != 6) {
        std::fprintf(stderr, "usage: php_pool_serve <web folder> <php folder> <idle seconds> <workers> <port>\n");
        return 2;
    }
    try {
        PhpPoolPlan plan;
        plan.name = "php-bench";
        plan.php_version = "bench";
        plan.php_folder = argv[2];
        plan.sites = {"bench"};
        plan.workers = std::stoul(argv[4]);
        plan.ports = {static_cast<std::uint16_t>(std::stoul(argv[5]))};
        PhpPoolHost host(argv[1], std::stoll(argv[3]));
        host.reload({plan});
        const std::vector<PhpPoolStatus> status = host.status();
        if (status.empty() || !status[0].error.empty()) {
            std::fprintf(stderr, "php_pool_serve: %s\n", status.empty() ? "no pool" : status[0].error.c_str());
            return 1;
        }
        std::printf("loop: %.*s\nready\n", static_cast<int>(PoolLoopName.size()), PoolLoopName.data());
        std::fflush(stdout);
        // Each change of state as a line, for the script that watches the pool.
        std::string last = "sleeping";
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const std::string state = host.status()[0].state;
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
