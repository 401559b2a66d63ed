/*
 * Reads what a step has newly written to its output file and logs it line by line. Each pump
 * appends to pending_ and takes the finished lines out; finish pumps once more and logs the rest,
 * so it belongs after the program's end.
 */
#include "service/templates/output_reader.h"

#include <array>

namespace zephrakon::service {

namespace {

constexpr std::size_t OutputReadBlock = 4096;
constexpr std::size_t MaxPending = 8192;
constexpr std::size_t MaxLine = 1000;

std::string log_line(std::string line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    // The ending carriage return is gone by now, so "10%\r20%\r" gives "20%" and not an empty
    // line.
    if (const std::size_t last = line.rfind('\r'); last != std::string::npos)
        line.erase(0, last + 1);
    if (line.size() > MaxLine) {
        line.resize(MaxLine);
        line += "...";
    }
    return line;
}

}  // namespace

void OutputReader::pump()
{
    if (!stream_.is_open()) {
        stream_.open(output_file_, std::ios::binary);
        if (!stream_.is_open())
            return;
    }
    // The previous pump ended at the end of the file; without clearing that state, later reads
    // would fail at once.
    stream_.clear();
    std::array<char, OutputReadBlock> block{};
    while (stream_.read(block.data(), block.size()) || stream_.gcount() > 0)
        pending_.append(block.data(), static_cast<std::size_t>(stream_.gcount()));
    if (pending_.size() > MaxPending && pending_.find('\n') == std::string::npos) {
        if (const std::size_t last = pending_.rfind('\r'); last != std::string::npos)
            pending_.erase(0, last + 1);
        else
            pending_.erase(0, pending_.size() - MaxPending);
    }
    for (std::size_t feed = pending_.find('\n'); feed != std::string::npos; feed = pending_.find('\n')) {
        const std::string line = log_line(pending_.substr(0, std::min(feed, MaxPending)));
        pending_.erase(0, feed + 1);
        if (!line.empty())
            add_job_line(job_, line);
    }
}

void OutputReader::finish()
{
    pump();
    if (pending_.empty())
        return;
    add_job_line(job_, pending_.substr(0, MaxLine));
    pending_.clear();
}

}  // namespace zephrakon::service
