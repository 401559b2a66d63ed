// Stands in for the service in pool tests: drives one pool with the service's pool loop until it
// is killed, in the shape the service plans: workers that share one port.
//   zephrakon-pool-host-helper <web folder> <php folder> <workers> <port>
// Prints "ready" once the pool listens, or the pool's error.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "service/host/wiring/php_pool_host.h"

int main(int argc, char** argv)
{
    using namespace zephrakon::service;
    using namespace zephrakon::core;
    if (argc != 5)
        return 2;
    PhpPoolPlan plan;
    plan.name = "php-helper";
    plan.php_version = "helper";
    plan.php_folder = argv[2];
    plan.workers = std::stoul(argv[3]);
    plan.ports = {static_cast<std::uint16_t>(std::stoul(argv[4]))};
    PhpPoolHost host(argv[1], 600);
    host.reload({plan});
    const std::vector<PhpPoolStatus> status = host.status();
    if (status.empty() || !status[0].error.empty()) {
        std::printf("%s\n", status.empty() ? "no pool" : status[0].error.c_str());
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}
