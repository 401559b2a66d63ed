#pragma once

#include <cstdint>
#include <deque>
#include <optional>

// The remaining time of a download from recent samples of its progress. Pure; the samples are the
// UI thread's.
namespace zephrakon::window {

struct DownloadSample {
    std::int64_t time = 0;  // steady clock, nanoseconds
    std::uint64_t bytes = 0;
};
using DownloadSamples = std::deque<DownloadSample>;

// Appends, restarting the window when the bytes went back and dropping samples older than 10 s
// (at least two stay).
void add_download_sample(DownloadSamples& samples, std::int64_t time, std::uint64_t bytes);
// Seconds left at the rate over the samples; none with under a second of samples or no growth.
[[nodiscard]] std::optional<double> remaining_download_seconds(const DownloadSamples& samples, std::uint64_t total);

}  // namespace zephrakon::window
