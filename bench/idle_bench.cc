// bench/idle: what an idle Zephrakon costs. A service with 3 and with 200 registered projects is
// left alone for a minute after its start-up, then the window program (under an Xvfb of its own)
// beside it for another: each program's CPU seconds over that minute and its resident memory.
// BENCH_SECONDS sets the idle time (60), BENCH_PROJECTS one count of projects in place of both.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "client/requests.h"
#include "client/service_client.h"
#include "core/processes/child_process.h"
#include "tests/support/service_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"
#include "tests/support/virtual_display.h"

namespace {

namespace fs = std::filesystem;
using namespace zephrakon;

// User and system time of a process so far, in seconds; none once it is gone.
std::optional<double> cpu_seconds(int pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto after_name = text.rfind(')');
    if (after_name == std::string::npos)
        return std::nullopt;
    std::istringstream fields(text.substr(after_name + 2));
    std::vector<std::string> values;
    for (std::string value; fields >> value;)
        values.push_back(value);
    // Fields 14 and 15 of the line (utime, stime); the state is field 3, the first after the name.
    if (values.size() < 13)
        return std::nullopt;
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return (std::stod(values[11]) + std::stod(values[12])) / ticks;
}

// A line of /proc/<pid>/status in MiB ("VmRSS", "RssAnon").
double status_mib(int pid, const std::string& name)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(file, line);) {
        if (line.rfind(name + ":", 0) == 0)
            return std::stod(line.substr(name.size() + 1)) / 1024.0;
    }
    return 0;
}

struct Figures {
    double cpu = 0;
    double rss_mib = 0;
    double anonymous_mib = 0;
};

// Lets `seconds` pass and answers what each process spent in it.
std::vector<Figures> idle_for(int seconds, const std::vector<int>& pids)
{
    std::vector<double> before;
    for (int pid : pids)
        before.push_back(cpu_seconds(pid).value_or(0));
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    std::vector<Figures> figures;
    for (std::size_t at = 0; at < pids.size(); ++at)
        figures.push_back({cpu_seconds(pids[at]).value_or(0) - before[at], status_mib(pids[at], "VmRSS"),
                           status_mib(pids[at], "RssAnon")});
    return figures;
}

void print_row(const char* what, std::size_t projects, int seconds, const Figures& figures)
{
    std::printf("%-12s %8zu %10.2f %10.2f %8.1f %10.1f\n", what, projects, figures.cpu, figures.cpu * 60.0 / seconds,
                figures.rss_mib, figures.anonymous_mib);
}

bool run_with(std::size_t projects, int seconds, const std::string& display)
{
    test::TempFolder temp;
    fs::create_directories(temp.path() / "home");
    fs::create_directories(temp.path() / "run");
    fs::permissions(temp.path() / "run", fs::perms::owner_all);
    auto instance_value = test::unique_instance_value("idle");
    // The first update check (a minute after the start unless told otherwise) loads libcurl and
    // OpenSSL and reads the system's certificates: some seconds of about 3.5 MiB more, which fell
    // just inside the idle minute. Here it runs a second after the start and is over before it.
    const auto started = std::chrono::steady_clock::now();
    test::ServiceProcess service(
        test::ServiceOptions{instance_value,
                             temp.path() / "data",
                             {},
                             {{"HOME", (temp.path() / "home").string()}, {"ZEPHRAKON_UPDATE_DELAY", "1"}},
                             {}});
    if (!service.wait_ready()) {
        std::fprintf(stderr, "idle: the service didn't start: %s\n", service.error_output().c_str());
        return false;
    }
    auto connected = client::connect_service(service.instance(), 10000);
    std::optional<client::ServiceClient> client = connected ? std::move(*connected) : std::nullopt;
    for (std::size_t i = 0; client && i < projects; ++i) {
        auto folder = temp.path() / "sites" / ("site-" + std::to_string(i));
        fs::create_directories(folder);
        std::ofstream(folder / "index.html") << "<p>site " << i << "</p>\n";
        (void)client->call(client::requests::project_add(folder.string()));
    }
    client.reset();
    std::this_thread::sleep_until(started + std::chrono::seconds(20));
    print_row("zephrakond", projects, seconds, idle_for(seconds, {service.pid()})[0]);

    core::ProcessRequest request;
    request.program = fs::path(ZEPHRAKON_BUILD_DIR) / "bin/Zephrakon";
    request.env_set = {
        {"DISPLAY", display},
        {"ZEPHRAKON_INSTANCE", instance_value},
        {"ZEPHRAKON_DATA_DIR", (temp.path() / "data").string()},
        {"HOME", (temp.path() / "home").string()},
        {"XDG_CONFIG_HOME", (temp.path() / "home" / ".config").string()},
        {"XDG_RUNTIME_DIR", (temp.path() / "run").string()},
    };
    auto window = core::start_process(request);
    if (!window) {
        std::fprintf(stderr, "idle: %s\n", window.error().c_str());
        return false;
    }
    // The window's start-up (its first list, fonts, the first paint) is not idle time.
    std::this_thread::sleep_for(std::chrono::seconds(10));
    auto both = idle_for(seconds, {service.pid(), (*window)->pid()});
    print_row("+ window", projects, seconds, both[0]);
    print_row("window", projects, seconds, both[1]);
    return true;
}

}  // namespace

int main()
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each row as it is measured
    const char* wanted = std::getenv("BENCH_SECONDS");
    const int seconds = wanted ? std::max(1, std::atoi(wanted)) : 60;
    test::VirtualDisplay display;
    if (!display.ready()) {
        std::fprintf(stderr, "idle: %s\n", display.error().c_str());
        return 1;
    }
    std::printf("%-12s %8s %10s %10s %8s %10s\n", "program", "projects", "cpu s", "cpu s/min", "RSS MiB", "anon MiB");
    std::vector<std::size_t> counts = {3, 200};
    if (const char* only = std::getenv("BENCH_PROJECTS"))
        counts = {static_cast<std::size_t>(std::max(0, std::atoi(only)))};
    for (std::size_t projects : counts) {
        if (!run_with(projects, seconds, display.name()))
            return 1;
    }
    std::printf("(aim: at most 0.1 cpu s/min for each program with 200 projects; the service alone at most "
                "15 MiB resident)\n");
    return 0;
}
