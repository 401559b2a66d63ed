// Runs two Node.js apps behind app runners until its standard input ends or it gets SIGINT, SIGTERM
// or SIGHUP, driven by the web front's own loop: "relay", which keeps running, and "cold", which
// sleeps after the idle seconds. Used by bench/app-relay; the apps are stopped before it exits.
//   app_relay_serve <web folder> <project folder> <idle seconds> <relay front port> <cold front port>
//                   <first internal port>
// Each app runs "exec <node> server.js" in the project folder. It prints "ready" once both fronts
// listen, then every new state of an app as "<name> <state>", with the internal port for running.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "service/host/wiring/app_runners_for_web.h"
#include "service/web/pool_loop.h"

namespace {

// Set by the signal handler, read by the loop below; a handler can reach nothing else.
volatile std::sig_atomic_t signalled = 0;

void on_signal(int)
{
    signalled = 1;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace zephrakon::service;
    using namespace zephrakon::core;
    if (argc != 8) {
        std::fprintf(stderr,
                     "usage: app_relay_serve <web folder> <project folder> <idle seconds> <relay port> "
                     "<cold port> <first internal port> <node>\n");
        return 2;
    }
    // Caught before any app starts, so that no signal ends the program with an app still running.
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal_number, on_signal);
    try {
        const std::string command = std::string("exec ") + argv[7] + " server.js";
        std::vector<WebPlanApp> apps;
        for (const auto& [name, port] : {std::pair{"relay", argv[4]}, std::pair{"cold", argv[5]}}) {
            WebPlanApp app;
            app.name = name;
            app.folder = argv[2];
            app.command = command;
            app.keep_running = std::string(name) == "relay";
            app.port = static_cast<std::uint16_t>(std::stoul(port));
            apps.push_back(std::move(app));
        }
        std::unique_ptr<WebApps> runners =
            make_web_apps(argv[1], static_cast<std::uint16_t>(std::stoul(argv[6])), nullptr);
        std::mutex mutex;
        runners->reload(apps);
        for (const WebPlanApp& app : apps) {
            if (const std::string error = runners->make_error(app.name); !error.empty()) {
                std::fprintf(stderr, "app_relay_serve: %s\n", error.c_str());
                return 1;
            }
        }
        std::atomic<bool> stop{false};
        PoolLoopHooks hooks;
        hooks.apps = runners.get();
        std::thread loop([&] { run_pool_loop(mutex, nullptr, std::stoll(argv[3]), hooks, stop); });
        std::atomic<bool> input_ended{false};
        std::thread input([&] {
            while (std::getchar() != EOF) { }
            input_ended = true;
        });
        input.detach();
        std::printf("ready\n");
        std::fflush(stdout);
        // Each change of state as a line, for the script that watches the apps.
        std::map<std::string, std::string> last;
        while (!input_ended && signalled == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::map<std::string, AppRunStatus> status;
            {
                std::lock_guard lock(mutex);
                status = runners->status();
            }
            for (const auto& [name, app] : status) {
                std::string state = app.state;
                if (state == "running" && app.internal_port)
                    state += " " + std::to_string(*app.internal_port);
                if (state != last[name]) {
                    std::printf("%s %s\n", name.c_str(), state.c_str());
                    std::fflush(stdout);
                    last[name] = state;
                }
            }
        }
        stop = true;
        loop.join();
        runners->stop();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "app_relay_serve: %s\n", error.what());
        return 1;
    }
}
