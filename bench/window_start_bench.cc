// bench/window-start: Zephrakon --measure run 20 times under an Xvfb of its own against a service
// with 50 registered projects, beside a bare window of the same size through the same window layer
// started the same way (the floor). Prints the medians of first_window_ms and private_bytes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/service_client.h"
#include "core/processes/child_process.h"
#include "tests/support/service_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"
#include "tests/support/virtual_display.h"

namespace {

namespace fs = std::filesystem;
using namespace zephrakon;
using nlohmann::json;

// Sorts its own copy and needs at least one value. With the 20 runs made here middle is 10, so the
// answer is the mean of the tenth and eleventh smallest.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    auto middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One entry per successful run in both lists, added together, so the same index in each belongs to
// the same run.
struct Figures {
    std::vector<double> first_window_ms;
    std::vector<double> private_bytes;
};

// Runs the program once and reads the report it leaves. Figures are added only after the exit code
// and the report have passed their checks; on false they are unchanged and main gives up.
bool measure_once(const fs::path& program, const fs::path& report,
                  const std::vector<std::pair<std::string, std::string>>& environment, Figures& figures)
{
    // The same report path serves all runs of a program. Without this, a run that wrote nothing
    // would be counted with the figures of the run before. Removing a file that isn't there is no
    // error, which the first run relies on.
    fs::remove(report);
    core::ProcessRequest request;
    request.program = program;
    request.args = {"--measure", report.string()};
    request.env_set = environment;
    auto child = core::start_process(request);
    if (!child || (*child)->wait(std::chrono::seconds(60)) != 0u) {
        std::fprintf(stderr, "window-start: %s didn't measure: %s\n", program.c_str(),
                     child ? "" : child.error().c_str());
        return false;
    }
    std::ifstream file(report);
    // With exceptions turned off, an absent, empty or broken report parses to a discarded value,
    // which isn't an object and so fails the next test.
    auto line = json::parse(file, nullptr, false);
    if (!line.is_object())
        return false;
    figures.first_window_ms.push_back(line.value("first_window_ms", 0.0));
    figures.private_bytes.push_back(line.value("private_bytes", 0.0));
    return true;
}

}  // namespace

int main()
{
    test::VirtualDisplay display;
    if (!display.ready()) {
        std::fprintf(stderr, "window-start: %s\n", display.error().c_str());
        return 1;
    }
    test::TempFolder temp;
    fs::create_directories(temp.path() / "home");
    fs::create_directories(temp.path() / "run");
    // This becomes XDG_RUNTIME_DIR below, which by convention only its owner may enter.
    fs::permissions(temp.path() / "run", fs::perms::owner_all);
    auto instance_value = test::unique_instance_value("winstart");
    test::ServiceProcess service(test::ServiceOptions{
        instance_value, temp.path() / "data", {}, {{"HOME", (temp.path() / "home").string()}}, {}});
    if (!service.wait_ready()) {
        std::fprintf(stderr, "window-start: the service didn't start: %s\n", service.error_output().c_str());
        return 1;
    }
    auto connected = client::connect_service(service.instance(), 10000);
    std::optional<client::ServiceClient> client = connected ? std::move(*connected) : std::nullopt;
    for (int i = 0; client && i < 50; ++i) {
        auto folder = temp.path() / "sites" / ("site-" + std::to_string(i));
        fs::create_directories(folder);
        (void)client->call("projects.add", {{"path", folder.string()}});
    }
    // The instance value and data folder are those the service was started with, so the window
    // program meets this service and its projects. Home, settings and runtime folders lie in the
    // temporary folder, apart from the user's own.
    std::vector<std::pair<std::string, std::string>> environment = {
        {"ZEPHRAKON_INSTANCE", instance_value},
        {"ZEPHRAKON_DATA_DIR", (temp.path() / "data").string()},
        {"HOME", (temp.path() / "home").string()},
        {"XDG_CONFIG_HOME", (temp.path() / "home" / ".config").string()},
        {"XDG_RUNTIME_DIR", (temp.path() / "run").string()},
    };
    Figures window;
    Figures bare;
    const fs::path build = ZEPHRAKON_BUILD_DIR;
    // The two programs take turns, so a change in the machine's load over time touches both sets
    // of figures. If the first fails, the second isn't started and no medians are printed.
    for (int run = 0; run < 20; ++run) {
        if (!measure_once(build / "bin/Zephrakon", temp.path() / "window.json", environment, window) ||
            !measure_once(build / "bin/bare_window", temp.path() / "bare.json", environment, bare))
            return 1;
    }
    // The figures are complete by now, so neither the reply nor the outcome of the wait is looked
    // at.
    if (client)
        (void)client->call("quit", json::object());
    (void)service.wait_exit(std::chrono::seconds(10));
    std::printf("                 first_window_ms  private_bytes\n");
    std::printf("Zephrakon        %15.0f  %13.0f\n", median(window.first_window_ms), median(window.private_bytes));
    std::printf("bare window      %15.0f  %13.0f\n", median(bare.first_window_ms), median(bare.private_bytes));
    // The difference of the two medians, not the median of paired differences. It is rounded on
    // its own, so it can be one off from the rows above: 120.4 and 50.6 print as 120 and 51, their
    // difference 69.8 as 70.
    std::printf("difference       %15.0f  %13.0f  (aim: 150 ms and 20 MB)\n",
                median(window.first_window_ms) - median(bare.first_window_ms),
                median(window.private_bytes) - median(bare.private_bytes));
    return 0;
}
