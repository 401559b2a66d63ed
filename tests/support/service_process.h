#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_folder.h"

namespace zephrakon::test {

// How to start one zephrakond for a test.
struct ServiceOptions {
    std::string instance_value;                                     // ZEPHRAKON_INSTANCE (see unique_instance_value)
    std::optional<std::filesystem::path> data_folder;               // ZEPHRAKON_DATA_DIR; none: no data folder at all
    std::vector<std::string> arguments;                             // after the program name
    std::vector<std::pair<std::string, std::string>> environment;   // further variables, replacing the test's own
    std::optional<std::pair<std::uint32_t, std::uint32_t>> run_as;  // uid and gid (root tests only)
};

// A zephrakond started from the build tree, with standard output and error kept in files. The
// environment is the test's own without any ZEPHRAKON_ variable, HOME or XDG_DATA_HOME, plus what
// the options say; unless they name them, ZEPHRAKON_FIRST_POOL_PORT, ZEPHRAKON_FIRST_APP_PORT and
// ZEPHRAKON_FIRST_APP_INTERNAL_PORT each name a part of one run of free ports
// (tests/support/free_ports' service_port_bases). Killed and reaped when the object goes,
// if it still runs.
class ServiceProcess {
public:
    explicit ServiceProcess(ServiceOptions options);  // throws std::runtime_error when it can't start
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;
    ~ServiceProcess();

    [[nodiscard]] static std::filesystem::path program();
    [[nodiscard]] int pid() const { return pid_; }
    [[nodiscard]] const std::string& instance() const { return instance_; }  // "zephrakond-" + the value

    // The exit code once the process ended within `limit`; none while it still runs (or on a
    // signal, which also counts as ended).
    [[nodiscard]] std::optional<int> wait_exit(std::chrono::milliseconds limit);
    [[nodiscard]] bool ended();

    // Waits until the abstract socket `socket_name` takes connections, at most `limit`; false when
    // the process ended first or the time ran out.
    [[nodiscard]] bool wait_listening(const std::string& socket_name, std::chrono::milliseconds limit);
    // Waits until the service answers a `status` request on its channel as this test's user sees
    // it: the start-up is then done.
    [[nodiscard]] bool wait_ready(std::chrono::milliseconds limit = std::chrono::seconds(10));

    [[nodiscard]] std::string output() const;
    [[nodiscard]] std::string error_output() const;

    // The process's resident memory in bytes (VmRSS), none once it is gone.
    [[nodiscard]] std::optional<std::uint64_t> resident_bytes() const;

private:
    TempFolder files_;  // holds stdout and stderr
    std::string instance_;
    int pid_ = -1;
    bool reaped_ = false;
    std::optional<int> exit_code_;
};

}  // namespace zephrakon::test
