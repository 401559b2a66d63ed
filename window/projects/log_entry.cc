/*
 * Turns a request log reply into rows of ready-made text. Entries without a time, status or
 * duration, or with a status above 999, are dropped and the rest keep their order. The clock comes
 * in as a function, so the rows depend on the machine's time zone only when local_time_of_day is
 * the one passed.
 */
#include "window/projects/log_entry.h"

#include <algorithm>
#include <ctime>

#include "client/request_log.h"
#include "window/projects/size_texts.h"

namespace zephrakon::window {

std::string two_digits(int number)
{
    number = std::clamp(number, 0, 99);
    return std::string(1, static_cast<char>('0' + number / 10)) + static_cast<char>('0' + number % 10);
}

std::vector<LogEntry> read_request_log(const nlohmann::json& result, const ToLocalTime& to_local_time)
{
    std::vector<LogEntry> entries;
    for (client::RequestLogEntry& read : client::read_request_log_entries(result)) {
        if (!read.time_ms || !read.status || !read.duration_ms || *read.status > 999)
            continue;
        LogEntry entry;
        auto local = to_local_time(*read.time_ms);
        entry.time = two_digits(local.hour) + ":" + two_digits(local.minute) + ":" + two_digits(local.second);
        entry.method = std::move(read.method);
        entry.uri = std::move(read.uri);
        entry.status = *read.status;
        const std::uint64_t ms = *read.duration_ms;
        // Exact below a second, rounded to tenths from there: 1250 ms gives (1250 + 50) / 100 = 13
        // tenths.
        entry.duration = ms < 1000 ? std::to_string(ms) + " ms" : tenths_text((ms + 50) / 100, " s");
        entries.push_back(std::move(entry));
    }
    return entries;
}

LocalTime local_time_of_day(std::uint64_t milliseconds)
{
    auto seconds = static_cast<std::time_t>(milliseconds / 1000);
    std::tm parts{};
    // A time that can't be converted reads as midnight.
    if (localtime_r(&seconds, &parts) == nullptr)
        return {};
    return {parts.tm_hour, parts.tm_min, parts.tm_sec};
}

}  // namespace zephrakon::window
