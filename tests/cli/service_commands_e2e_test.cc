/*
 * Runs the built zeph program against the real zephrakond, as separate processes. InstalledZeph
 * lays out a temporary folder and passes the same environment to every run, so a service started
 * by one run is found by the next and the order of the runs matters. The runs() helper reads /proc
 * to check independently of zeph's own output that the service process lives and ends, which ties
 * these tests to Linux.
 */
#include <regex>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/program_run.h"
#include "tests/support/service_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"

namespace zephrakon::test {
namespace {

// zeph as installed: a copy of the program in a folder of its own with zephrakond beside it, so
// that it starts the service from its own folder. Every run uses a private instance and data
// folder, and whatever service it started is stopped at the end.
class InstalledZeph {
public:
    enum class WithService { yes, no };

    explicit InstalledZeph(WithService with_service = WithService::yes)
        : instance_value_(unique_instance_value("zeph"))
    {
        std::filesystem::create_directories(folder_ / "bin");
        // Copied, not linked like the service below: a link could lead the program back to the
        // build folder when it looks for its neighbour. The filesystem calls here throw on
        // failure, so a missing build stops the test at construction.
        std::filesystem::copy_file(std::filesystem::path(ZEPHRAKON_BUILD_DIR) / "bin" / "zeph",
                                   folder_ / "bin" / "zeph");
        if (with_service == WithService::yes)
            std::filesystem::create_symlink(ServiceProcess::program(), folder_ / "bin" / "zephrakond");
        // HOME has to name an existing folder; the data folder is only named in run(), not created
        // here.
        std::filesystem::create_directories(folder_ / "home");
    }
    // The body runs before the members are destroyed, so the program and its folder still exist.
    // This also covers a test that left early through an ASSERT. The result is ignored because the
    // service may already be stopped or may never have started.
    ~InstalledZeph() { (void)run({"service", "stop"}); }

    [[nodiscard]] ProgramRun run(const std::vector<std::string>& args) const
    {
        return run_program(folder_ / "bin" / "zeph", args,
                           {{"ZEPHRAKON_INSTANCE", instance_value_},
                            {"ZEPHRAKON_DATA_DIR", (folder_ / "data").string()},
                            {"HOME", (folder_ / "home").string()}});
    }

private:
    TempFolder folder_;
    std::string instance_value_;
};

// True while the process exists and hasn't ended (an unreaped one counts as ended: whoever
// adopted it may reap late).
bool runs(std::uint64_t pid)
{
    std::string stat = read_text("/proc/" + std::to_string(pid) + "/stat");
    // The line reads "pid (name) state ...", and the name may itself hold spaces or brackets, so
    // the last ')' is the one that counts: in "42 (a) b) S 1" the state is two characters after
    // it. Text without a ')' gives false.
    auto close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

TEST(ZephServiceCommands, StartStatusStop)
{
    InstalledZeph zeph;
    const std::string not_running = "Zephrakon isn't running. Start it with: zeph service start\n";
    // The empty string stands for no flag. With nothing running, --json still gives the plain
    // sentence and exit code 3.
    for (const char* json : {"", "--json"}) {
        SCOPED_TRACE(json);
        auto status = zeph.run(*json ? std::vector<std::string>{"status", json} : std::vector<std::string>{"status"});
        EXPECT_EQ(status.exit_code, 3);
        EXPECT_EQ(status.out, not_running);
        EXPECT_EQ(status.err, "");
    }

    auto start = zeph.run({"service", "start"});
    EXPECT_EQ(start.exit_code, 0) << start.err;
    EXPECT_EQ(start.out, "Zephrakon started.\n");
    auto again = zeph.run({"service", "start"});
    EXPECT_EQ(again.exit_code, 0);
    EXPECT_EQ(again.out, "Zephrakon is already running.\n");

    auto status = zeph.run({"status"});
    EXPECT_EQ(status.exit_code, 0) << status.err;
    // regex_match has to cover the whole output. The uptime part accepts seconds only, so it
    // relies on the service having started less than a minute ago.
    EXPECT_TRUE(std::regex_match(
        status.out,
        std::regex(R"(Zephrakon 0\.1\.0 is running \(pid [1-9][0-9]*, up [0-9]+s, memory [0-9]+\.[0-9] [KM]B\)\n)")))
        << status.out;
    auto json_status = zeph.run({"status", "--json"});
    EXPECT_EQ(json_status.exit_code, 0);
    // With exceptions turned off, bad JSON gives a discarded value, which isn't an object, so the
    // ASSERT fails and shows the raw output.
    auto object = nlohmann::json::parse(json_status.out, nullptr, false);
    ASSERT_TRUE(object.is_object()) << json_status.out;
    EXPECT_EQ(object["version"], "0.1.0");
    ASSERT_TRUE(object["pid"].is_number_unsigned());
    EXPECT_TRUE(object["uptime_s"].is_number_integer());
    EXPECT_TRUE(json_status.out.starts_with("{\n  \"")) << "indented by two";
    auto pid = object["pid"].get<std::uint64_t>();
    // Shows that the pid is a live process first; otherwise the check after the stop could pass on
    // a wrong number.
    EXPECT_TRUE(runs(pid));

    auto stop = zeph.run({"service", "stop"});
    EXPECT_EQ(stop.exit_code, 0) << stop.err;
    EXPECT_EQ(stop.out, "Zephrakon is stopped.\n");
    // There is no waiting here: by the time the stop command returns, the process must have ended.
    EXPECT_FALSE(runs(pid)) << "the service process is gone";
    auto after = zeph.run({"status"});
    EXPECT_EQ(after.exit_code, 3);
    // Without a project name, stop acts on the whole service, and stopping twice still succeeds.
    auto stop_again = zeph.run({"stop"});
    EXPECT_EQ(stop_again.exit_code, 0);
    EXPECT_EQ(stop_again.out, "Zephrakon is stopped.\n");
}

// Only the link to the service is missing, so start must fail with exit code 1 and give the reason
// on standard error.
TEST(ZephServiceCommands, NoServiceProgramBesideIt)
{
    InstalledZeph zeph(InstalledZeph::WithService::no);
    auto start = zeph.run({"service", "start"});
    EXPECT_EQ(start.exit_code, 1);
    EXPECT_EQ(start.out, "");
    EXPECT_EQ(start.err, "Zephrakon didn't start: zephrakond wasn't found next to this program\n");
}

}  // namespace
}  // namespace zephrakon::test
