#include "platform/process/own_process.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <unistd.h>

#include "platform/fs/files.h"

namespace zephrakon::platform {
namespace {

// The value of one "Name:   123 kB" line, in bytes.
std::optional<std::uint64_t> kilobyte_field(std::string_view text, std::string_view name)
{
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!line.starts_with(name) || line.size() <= name.size() || line[name.size()] != ':')
            continue;
        line.remove_prefix(name.size() + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        std::uint64_t kilobytes = 0;
        auto [next, failure] = std::from_chars(line.data(), line.data() + line.size(), kilobytes);
        if (failure != std::errc() || next == line.data())
            return std::nullopt;
        return kilobytes * 1024;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> own_program_path()
{
    // readlink gives no length up front: grow the buffer until the answer leaves room to spare.
    std::string buffer(256, '\0');
    for (;;) {
        ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length <= 0)
            return std::nullopt;
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            return std::filesystem::path(buffer);
        }
        if (buffer.size() >= 65536)
            return std::nullopt;
        buffer.resize(buffer.size() * 2);
    }
}

std::optional<std::filesystem::path> sibling_program_path(std::string_view name)
{
    auto own = own_program_path();
    if (!own)
        return std::nullopt;
    return own->parent_path() / name;
}

std::optional<std::uint64_t> own_private_memory_bytes()
{
    auto text = read_whole_file("/proc/self/smaps_rollup", 65536);
    if (!text)
        return std::nullopt;
    auto clean = kilobyte_field(*text, "Private_Clean");
    auto dirty = kilobyte_field(*text, "Private_Dirty");
    if (!clean || !dirty)
        return std::nullopt;
    return *clean + *dirty + kilobyte_field(*text, "Swap").value_or(0);
}

std::optional<std::string> own_page_counts()
{
    auto text = read_whole_file("/proc/self/statm", 4096);
    if (!text)
        return std::nullopt;
    return std::move(*text);
}

std::optional<std::uint64_t> own_working_set_bytes()
{
    auto text = read_whole_file("/proc/self/status", 65536);
    if (!text)
        return std::nullopt;
    return kilobyte_field(*text, "VmRSS");
}

std::optional<std::int64_t> own_process_age_ms()
{
    auto text = read_whole_file("/proc/self/stat", 65536);
    if (!text)
        return std::nullopt;
    // The command name may hold spaces and parentheses: count the fields after its last ')'.
    auto close = text->rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::string_view rest = std::string_view(*text).substr(close + 1);
    // After the name: state is field 3, the start time field 22.
    for (int field = 2; field < 22; ++field) {
        auto space = rest.find(' ');
        if (space == std::string_view::npos)
            return std::nullopt;
        rest.remove_prefix(space + 1);
    }
    std::uint64_t ticks = 0;
    auto [next, failure] = std::from_chars(rest.data(), rest.data() + rest.size(), ticks);
    long per_second = ::sysconf(_SC_CLK_TCK);
    timespec now{};
    if (failure != std::errc() || next == rest.data() || per_second <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return std::nullopt;
    auto started_ms = static_cast<std::int64_t>(ticks * 1000 / static_cast<std::uint64_t>(per_second));
    auto now_ms = static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    return now_ms > started_ms ? now_ms - started_ms : 0;
}

void set_own_environment(const char* name, const char* value)
{
    ::setenv(name, value, 1);
}

}  // namespace zephrakon::platform
