/*
 * Prepares, queries and stops a real service for the tests. The environment and the one-project
 * config are what a service starts with; call_result() and call_reply() each open a connection of
 * their own for a single request, so no state is kept between calls. zeph_for() and http_page() go
 * through the shell instead, to run the built command-line program and curl.
 */
#include "tests/support/served_service.h"

#include <gtest/gtest.h>

#include "core/settings/config_file.h"
#include "tests/support/channel_calls.h"

namespace zephrakon::test {

Environment web_front_environment(const std::filesystem::path& home, std::uint16_t http_port, std::uint16_t https_port)
{
    return {
        {"HOME", home.string()},
        {"XDG_DATA_HOME", (home / "user-data").string()},
        {"XDG_CONFIG_HOME", (home / ".config").string()},
        {"ZEPHRAKON_WEB_PORTS", std::to_string(http_port) + "," + std::to_string(https_port)},
    };
}

bool save_one_project(const std::filesystem::path& data, const std::string& name, const std::filesystem::path& folder,
                      std::string& error)
{
    core::AppConfig config;
    config.projects.push_back(core::Project{name, folder, true, false, {}, {}});
    auto saved = core::save_config(core::config_path(data), config);
    if (!saved)
        error = saved.error();
    return saved.ok();
}

nlohmann::json call_result(const std::string& instance, const std::string& method)
{
    auto connection = connect_served(instance);
    const std::optional<nlohmann::json> reply = round_trip(connection, request_text(7, method));
    // An error reply has no "result" and so looks the same here as no reply; call_reply() keeps
    // the two apart.
    return reply && reply->contains("result") ? (*reply)["result"] : nlohmann::json();
}

nlohmann::json call_reply(const std::string& instance, const std::string& method, const nlohmann::json& params)
{
    auto connection = connect_served(instance);
    const nlohmann::json request = {{"v", 1}, {"id", 7}, {"method", method}, {"params", params}};
    return round_trip(connection, request.dump()).value_or(nlohmann::json());
}

void quit_service(ServiceProcess& service, std::chrono::seconds limit)
{
    if (service.ended())
        return;
    auto connection = connect_served(service.instance());
    (void)round_trip(connection, request_text(99, "quit"));
    // A timeout gives nullopt, which doesn't equal 0, so it fails the expectation too.
    EXPECT_EQ(service.wait_exit(limit), 0);
}

// `instance` must carry its prefix of 11 characters: "zephrakond-a1" becomes "a1", and a shorter
// string makes substr throw.
CommandResult zeph_for(const std::string& instance, const std::filesystem::path& data, const Environment& environment,
                       const std::string& arguments)
{
    // The variable holds the instance's own part, after "zephrakond-".
    std::string command = "ZEPHRAKON_INSTANCE=" + shell_quote(instance.substr(11));
    command += " ZEPHRAKON_DATA_DIR=" + shell_quote(data.string());
    for (const auto& [name, value] : environment)
        command += " " + name + "=" + shell_quote(value);
    return run_shell_command(command + " " + shell_quote(ZEPHRAKON_BUILD_DIR "/bin/zeph") + " " + arguments +
                             " 2>&1 </dev/null");
}

std::string http_page(const std::string& name, std::uint16_t http_port, int seconds)
{
    // For "shop" and 8080 this is "shop.localhost:8080", which fits both the URL and the host:port
    // part of --resolve, so no name lookup is needed.
    const std::string host = name + ".localhost:" + std::to_string(http_port);
    return run_shell_command("curl -sS --max-time " + std::to_string(seconds) + " --resolve " + host +
                             ":127.0.0.1 http://" + host + "/ 2>&1")
        .output;
}

}  // namespace zephrakon::test
