/*
 * Runs the nginx program as a child process for three purposes: one-off commands, a configuration
 * test, and the long-running server. All of them go through launch, which fixes the working folder
 * and leading arguments, so relative paths mean the same in each. Starting the server first stops
 * whatever the pid file still points to, and stopping is itself a one-off command, followed by a
 * wait for that pid to exit. Failures come back as messages, taken from nginx's logs where these
 * have text.
 */
#include "service/web/nginx_control.h"

#include <chrono>
#include <system_error>
#include <thread>

#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/files/log_tail.h"
#include "core/settings/data_folder.h"
#include "platform/process/process_probe.h"

namespace zephrakon::service {
using namespace core;

namespace {

constexpr std::chrono::milliseconds CommandLimit{15000};
constexpr std::chrono::milliseconds StartGrace{500};
constexpr std::chrono::milliseconds LeftoverExit{10000};
constexpr std::size_t TailBytes = 2000;

std::string missing_text(const NginxPlace& place)
{
    return "nginx is missing from " + path_to_utf8(place.nginx_folder);
}

base::Result<std::unique_ptr<ChildProcess>> launch(const NginxPlace& place, const std::filesystem::path& program,
                                                   const std::vector<std::string>& args,
                                                   const std::filesystem::path& log)
{
    ProcessRequest request;
    request.program = program;
    request.args = {"-p", "./", "-e", "logs/nginx-error.log"};
    request.args.insert(request.args.end(), args.begin(), args.end());
    request.working_dir = place.web_folder;
    request.log_file = log;
    request.ledger = place.ledger;
    return start_process(request);
}

}  // namespace

std::filesystem::path nginx_pid_file(const std::filesystem::path& web_folder)
{
    return web_folder / "nginx.pid";
}

std::filesystem::path nginx_error_log(const std::filesystem::path& web_folder)
{
    return web_logs_folder(web_folder) / "nginx-error.log";
}

std::filesystem::path nginx_signal_log(const std::filesystem::path& web_folder)
{
    return web_logs_folder(web_folder) / "nginx-signal.log";
}

std::optional<std::filesystem::path> nginx_program(const std::filesystem::path& nginx_folder)
{
    if (nginx_folder.empty())
        return std::nullopt;
    std::filesystem::path program = nginx_folder / "nginx";
    std::error_code code;
    // The overload with an error code makes an unreadable or missing path count as "not installed"
    // instead of throwing.
    if (!std::filesystem::is_regular_file(program, code))
        return std::nullopt;
    return program;
}

base::Result<std::uint32_t> run_nginx(const NginxPlace& place, const std::vector<std::string>& args,
                                      const std::filesystem::path& log)
{
    const std::optional<std::filesystem::path> program = nginx_program(place.nginx_folder);
    if (!program)
        return base::failed(missing_text(place));
    std::error_code ignored;
    std::filesystem::create_directories(log.parent_path(), ignored);
    // The old log goes first, so that a tail read after this command can't quote an earlier run.
    std::filesystem::remove(log, ignored);
    ZEPH_TRY(std::unique_ptr<ChildProcess> process, launch(place, *program, args, log));
    const std::optional<std::uint32_t> code = process->wait(CommandLimit);
    // Reached on both outcomes: after a timeout this is what ends the command, before the missing
    // exit code is turned into an error.
    process->terminate();
    if (!code)
        return base::failed("nginx " + (args.empty() ? std::string() : args.back()) + " didn't finish");
    return *code;
}

base::Result<void> test_nginx_config(const NginxPlace& place, const std::filesystem::path& file)
{
    const std::filesystem::path log = web_logs_folder(place.web_folder) / "nginx-test.log";
    ZEPH_TRY(const std::uint32_t exit_code, run_nginx(place, {"-t", "-q", "-c", file.string()}, log));
    if (exit_code == 0)
        return base::succeeded();
    std::string tail = nginx_log_tail(log);
    // With -q a test prints only errors, so the log may be empty; the exit code is then all there
    // is to report. It is shown signed: 4294967295 reads as -1.
    if (tail.empty())
        return base::failed("nginx -t failed (exit " + std::to_string(static_cast<std::int32_t>(exit_code)) + ")");
    return base::failed(std::move(tail));
}

base::Result<std::unique_ptr<ChildProcess>> start_nginx(const NginxPlace& place)
{
    const std::optional<std::filesystem::path> program = nginx_program(place.nginx_folder);
    if (!program)
        return base::failed(missing_text(place));
    std::error_code ignored;
    const std::filesystem::path logs = web_logs_folder(place.web_folder);
    std::filesystem::create_directories(logs, ignored);
    std::filesystem::create_directories(web_temp_folder(place.web_folder), ignored);
    // Comes after the program check, so a missing nginx leaves the pid file alone, and before the
    // launch, since a leftover server could still hold the listening ports.
    stop_nginx(place);
    ZEPH_TRY(std::unique_ptr<ChildProcess> process,
             launch(place, *program, {"-c", "nginx.conf"}, logs / "nginx-output.log"));
    // A value here means nginx has exited within the grace time, whatever its exit code; no value
    // means it still runs and is handed to the caller.
    if (process->wait(StartGrace)) {
        process.reset();
        std::string error = nginx_log_tail(nginx_error_log(place.web_folder));
        if (error.empty())
            error = nginx_log_tail(logs / "nginx-output.log");
        if (error.empty())
            error = "nginx stopped right after starting";
        return base::failed(std::move(error));
    }
    return process;
}

void stop_nginx(const NginxPlace& place)
{
    const std::filesystem::path pid_file = nginx_pid_file(place.web_folder);
    const std::optional<std::string> text = read_file_limited(pid_file, 64);
    if (!text)
        return;
    std::error_code ignored;
    std::size_t at = 0;
    while (at < text->size() && (*text)[at] != '\0' && std::isspace(static_cast<unsigned char>((*text)[at])) != 0)
        ++at;
    std::uint64_t pid = 0;
    std::size_t digits = 0;
    // The bound on pid is tested before each digit, so the product can't overflow 64 bits however
    // long the number is. "4123" and a line end give pid 4123 with 4 digits.
    for (; at < text->size() && (*text)[at] >= '0' && (*text)[at] <= '9' && pid <= 0xFFFFFFFFULL; ++at, ++digits) {
        pid = pid * 10 + static_cast<std::uint64_t>((*text)[at] - '0');
    }
    // No digits, or a number too large for the int cast below: the file names no process, so it is
    // just deleted.
    if (digits == 0 || pid > 0x7FFFFFFFULL) {
        std::filesystem::remove(pid_file, ignored);
        return;
    }
    const std::optional<std::filesystem::path> program = nginx_program(place.nginx_folder);
    // The pid may since have gone to another program, so it is signalled only if it runs this
    // nginx. Pid 0 passes the range check above and is excluded here. Both results are dropped:
    // the file is deleted even if the stop fails or the wait runs out.
    if (pid != 0 && program && platform::process_runs_program(static_cast<int>(pid), *program)) {
        (void)run_nginx(place, {"-c", "nginx.conf", "-s", "stop"}, nginx_signal_log(place.web_folder));
        (void)platform::wait_for_pid_exit(static_cast<int>(pid), LeftoverExit);
    }
    std::filesystem::remove(pid_file, ignored);
}

std::string nginx_log_tail(const std::filesystem::path& log)
{
    return quoted_log_tail(log, TailBytes);
}

}  // namespace zephrakon::service
