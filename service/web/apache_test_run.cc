/*
 * Tries a configuration with httpd -t and returns none when httpd accepts it, otherwise a text
 * saying why not. The configuration is written to `conf`, httpd reads it from there, and the log
 * beside it supplies the failure text.
 */
#include <chrono>
#include <system_error>

#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/files/log_tail.h"
#include "core/processes/child_process.h"
#include "service/web/apache_backend.h"

// httpd -t on a configuration before it is put in force.
namespace zephrakon::service {
using namespace core;

namespace {

// The timeout message below spells this limit out as 20 seconds, so the two must change together.
constexpr auto TestLimit = std::chrono::milliseconds(20000);
constexpr std::size_t TailBytes = 2000;

}  // namespace

std::optional<std::string> test_apache_config(const std::filesystem::path& httpd, const ApacheSpec& spec,
                                              const std::filesystem::path& conf, const std::string& text)
{
    std::error_code ignored;
    std::filesystem::create_directories(conf.parent_path(), ignored);
    if (auto written = write_text_file(conf, text); !written)
        return written.error();
    // Appending keeps the full name: httpd.conf gives httpd.conf.log. The old log is removed so
    // that a failure doesn't quote an earlier run.
    std::filesystem::path log = conf;
    log += ".log";
    std::filesystem::remove(log, ignored);

    ProcessRequest request;
    request.program = httpd;
    request.args = {"-t", "-d", path_to_utf8(spec.server_root), "-f", path_to_utf8(conf)};
    request.working_dir = conf.parent_path();
    request.log_file = log;
    auto started = start_process(request);
    if (!started)
        return "httpd -t couldn't run: " + started.error();
    const std::unique_ptr<ChildProcess> test = std::move(*started);
    const std::optional<std::uint32_t> code = test->wait(TestLimit);
    if (!code) {
        test->terminate();
        return std::string("httpd -t didn't finish in 20 seconds");
    }
    if (*code == 0)
        return std::nullopt;
    std::string tail = quoted_log_tail(log, TailBytes);
    // httpd can fail without logging anything; the exit code then stands in for the missing text.
    if (tail.empty())
        tail = "httpd -t failed (exit " + std::to_string(*code) + ")";
    return tail;
}

}  // namespace zephrakon::service
