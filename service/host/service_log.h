#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string_view>

// The service's own log: one line per event that would otherwise pass without a word (a handler's
// exception ending its connection). Lines name what happened, never a request's params, so that
// nothing in it holds a secret. Safe from any thread.
namespace zephrakon::service {

// "logs/zephrakond.log" in the data folder.
[[nodiscard]] std::filesystem::path service_log_path(const std::filesystem::path& data_folder);

class ServiceLog {
public:
    // A log that grows to at most `max_bytes`; its folder is made when the first line is written.
    explicit ServiceLog(std::filesystem::path file, std::uintmax_t max_bytes = DefaultMaxBytes);

    // Appends "<UTC time, YYYY-MM-DDTHH:MM:SSZ> <text>" and a line feed. A file that would grow past
    // the cap is first moved to "<file>.old", replacing an older one. The file is 0600 and its
    // folder 0700. A line that can't be written is lost: logging never fails its caller.
    void write(std::string_view text);

    [[nodiscard]] const std::filesystem::path& file() const { return file_; }

    static constexpr std::uintmax_t DefaultMaxBytes = 1024 * 1024;

private:
    std::filesystem::path file_;  // where the lines go
    std::uintmax_t max_bytes_;    // the size the file never grows past
    std::mutex lock_;             // one line at a time, and the move to .old between two lines
};

}  // namespace zephrakon::service
