#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/support/channel_calls.h"
#include "tests/support/service_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"
#include "tests/support/wait_until.h"

namespace zephrakon::test {
namespace {

using namespace std::chrono_literals;

ino_t inode_of(const std::filesystem::path& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Three upkeep ticks: what a tick writes is there by then.
constexpr auto ThreeTicks = std::chrono::seconds(15);

// One upkeep period (5 s) with a margin for a busy machine.
constexpr auto OneTick = std::chrono::milliseconds(5500);

// An installed runtime as the runtime side leaves it: its folder with the marker file.
void install_marker(TempFolder& data, const std::string& name, const std::string& version)
{
    data.write("runtimes/" + name + "/" + version + "/.zephrakon-runtime.json",
               R"({"schema": 1, "name": ")" + name + R"(", "version": ")" + version + R"(", "platform": "linux-x64"})");
}

TEST(IntegrationFile, WrittenAtStartAndRewrittenOnlyWhenItsContentChanges)
{
    TempFolder data;
    ServiceProcess process(ServiceOptions{unique_instance_value("integration"), data.path(), {}, {}, {}});
    ASSERT_TRUE(process.wait_ready());
    auto file = data / "integration.json";
    // Written before the channel takes requests.
    auto written = read_text(file);
    auto parsed = nlohmann::json::parse(written, nullptr, false);
    ASSERT_TRUE(parsed.is_object()) << written;
    EXPECT_EQ(parsed["schema"], 1);
    EXPECT_EQ(parsed["zephrakon_version"], "0.1.0");
    EXPECT_EQ(parsed["shims"], (data / "shims").string());
    EXPECT_EQ(parsed["runtimes"], nlohmann::json::array());
    EXPECT_EQ(parsed["databases"], nlohmann::json::array());
    EXPECT_EQ(written.back(), '\n');

    // A hand edit is undone at a following tick.
    data.write("integration.json.edit", "{\"edited\":true}\n");
    std::filesystem::rename(data / "integration.json.edit", file);
    auto edited = inode_of(file);
    ASSERT_TRUE(wait_until([&] { return read_text(file) == written; }, ThreeTicks));
    auto restored = inode_of(file);
    EXPECT_NE(restored, edited);

    // Unchanged content is not written again: the same file stays through the next tick. A client
    // sees no count of ticks and a tick that writes nothing leaves no trace, so this watches the
    // file for one whole upkeep period from the tick that restored it, then shows that the ticks
    // still run (a stopped upkeep would leave the file alone too).
    EXPECT_FALSE(wait_until([&] { return inode_of(file) != restored || read_text(file) != written; }, OneTick));
    install_marker(data, "php", "8.2.30");
    EXPECT_TRUE(wait_until([&] { return read_text(file).find("8.2.30") != std::string::npos; }, ThreeTicks));

    auto connection = connect_for_test(process.instance());
    ASSERT_TRUE(round_trip(connection, request_text(1, "quit")));
    connection.close();
    EXPECT_EQ(process.wait_exit(15s), 0);
}

TEST(IntegrationFile, ListsTheInstalledRuntimesAndFollowsAnInstall)
{
    TempFolder data;
    install_marker(data, "php", "8.2.30");
    install_marker(data, "nginx", "1.22.1");
    ServiceProcess process(ServiceOptions{unique_instance_value("integration"), data.path(), {}, {}, {}});
    ASSERT_TRUE(process.wait_ready());
    auto file = data / "integration.json";
    auto runtimes = [&] {
        const auto parsed = nlohmann::json::parse(read_text(file), nullptr, false);
        return parsed.is_object() ? parsed.value("runtimes", nlohmann::json()) : nlohmann::json();
    };
    EXPECT_EQ(runtimes(), nlohmann::json::parse(R"([{"name": "nginx", "version": "1.22.1"},
                                                   {"name": "php", "version": "8.2.30"}])"));

    install_marker(data, "php", "8.3.14");
    const auto after = nlohmann::json::parse(R"([{"name": "nginx", "version": "1.22.1"},
        {"name": "php", "version": "8.3.14"}, {"name": "php", "version": "8.2.30"}])");
    EXPECT_TRUE(wait_until([&] { return runtimes() == after; }, ThreeTicks)) << runtimes();

    auto connection = connect_for_test(process.instance());
    ASSERT_TRUE(round_trip(connection, request_text(1, "quit")));
    connection.close();
    EXPECT_EQ(process.wait_exit(15s), 0);
}

}  // namespace
}  // namespace zephrakon::test
