// How much time the shim adds to a run: `php -r ''` and `node -e ''` inside a project folder,
// started through the shim and started directly with the plan the shim would use, many runs side
// by side. Prints the medians and the median extra time per run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/processes/child_process.h"
#include "core/runtimes/tool_resolution.h"
#include "tests/support/debian_runtimes.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace zephrakon;

// Wall time in milliseconds from just before the process is created until its end has been waited
// for, so creation counts too. A run that can't start or doesn't exit with 0 ends the whole
// benchmark, so its time never gets into the medians.
double run_once(const core::ProcessRequest& request)
{
    auto start = std::chrono::steady_clock::now();
    auto child = core::start_process(request);
    if (!child || (*child)->wait(std::nullopt) != 0u) {
        std::fprintf(stderr, "shim_bench: %s didn't run: %s\n", request.program.c_str(),
                     child ? "" : child.error().c_str());
        std::exit(1);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Takes a copy, so sorting leaves the caller's order alone. There must be at least one value. For
// 4, 1, 3, 2 the sorted middle is index 2, and the answer is (2 + 3) / 2 = 2.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void measure(const std::string& tool, const std::vector<std::string>& args, const fs::path& data,
             const fs::path& project, int runs)
{
    std::vector<std::pair<std::string, std::string>> environment = {
        {"ZEPHRAKON_DATA_DIR", data.string()}, {"PATH", (data / "shims").string() + ":/usr/bin:/bin"}};
    core::ProcessRequest through_shim;
    through_shim.program = data / "shims" / tool;
    through_shim.args = args;
    through_shim.working_dir = project;
    through_shim.env_set = environment;

    // Resolved once, before any timing: the direct runs then carry none of the cost of finding the
    // tool.
    auto plan = core::resolve_tool(tool, project, data);
    if (!plan) {
        std::fprintf(stderr, "shim_bench: %s\n", plan.error().c_str());
        std::exit(1);
    }
    core::ProcessRequest direct;
    direct.program = plan->program;
    direct.args = plan->args;
    // The plan's own arguments come first and the tool's follow.
    direct.args.insert(direct.args.end(), args.begin(), args.end());
    direct.working_dir = project;
    direct.env_set = environment;
    direct.env_set.insert(direct.env_set.end(), plan->env.begin(), plan->env.end());

    run_once(through_shim);  // warm the caches of both
    run_once(direct);
    std::vector<double> shim_times, direct_times, extra;
    for (int i = 0; i < runs; ++i) {
        // The two kinds alternate within one pass, so a machine that slows down during the
        // benchmark burdens both about equally.
        double a = run_once(through_shim);
        double b = run_once(direct);
        shim_times.push_back(a);
        direct_times.push_back(b);
        // The difference is kept per pair, and its median needn't equal the difference of the
        // medians. Shim times 10, 12, 20 against direct times 8, 11, 12 give extras 2, 1, 8 with
        // median 2, while the medians 12 and 11 differ by 1.
        extra.push_back(a - b);
    }
    std::printf("%-6s %d runs: through the shim %.2f ms, directly %.2f ms, median extra %.2f ms\n", tool.c_str(), runs,
                median(shim_times), median(direct_times), median(extra));
}

}  // namespace

int main(int argc, char** argv)
{
    // A count of 0 or a word that isn't a number becomes 1, so median never gets an empty list.
    // The default is odd, which makes the median one measured run.
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 101;
    if (test::debian_php_version().empty() || test::debian_npm_folder().empty()) {
        std::fprintf(stderr, "shim_bench: Debian's php8.2 and node with npm are needed\n");
        return 1;
    }
    test::TempFolder data;
    test::TempFolder project;
    test::make_debian_php_runtime(data / "runtimes");
    test::make_debian_node_runtime(data / "runtimes", "20.99.1");
    fs::create_directories(data / "shims");
    fs::path shim = fs::path(ZEPHRAKON_BUILD_DIR) / "bin" / "zephrakon-shim";
    // A hard link needs both names on one file system, so the temporary folder must share the
    // build folder's; otherwise this call throws.
    for (const char* tool : {"php", "node"})
        fs::create_hard_link(shim, data / "shims" / tool);
    project.write("zephrakon.json", R"({"php": "8.2", "node": "20"})");

    measure("php", {"-r", ""}, data.path(), project.path(), runs);
    measure("node", {"-e", ""}, data.path(), project.path(), runs);
    return 0;
}
