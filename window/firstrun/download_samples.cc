/*
 * Estimates the time left in a download from the average rate between the oldest and newest sample
 * of a short sliding window.
 */
#include "window/firstrun/download_samples.h"

namespace zephrakon::window {

void add_download_sample(DownloadSamples& samples, std::int64_t time, std::uint64_t bytes)
{
    constexpr std::int64_t RateWindowNs = 10'000'000'000;
    if (!samples.empty() && bytes < samples.back().bytes)
        samples.clear();
    samples.push_back({time, bytes});
    // Keeping two samples lets updates more than 10 s apart still give a rate.
    while (samples.size() > 2 && time - samples.front().time > RateWindowNs)
        samples.pop_front();
}

std::optional<double> remaining_download_seconds(const DownloadSamples& samples, std::uint64_t total)
{
    if (samples.size() < 2)
        return std::nullopt;
    const DownloadSample& oldest = samples.front();
    const DownloadSample& newest = samples.back();
    double span = static_cast<double>(newest.time - oldest.time) / 1e9;
    // Without growth the rate would be 0, or the unsigned difference below would wrap.
    if (span < 1.0 || newest.bytes <= oldest.bytes)
        return std::nullopt;
    if (total <= newest.bytes)
        return 0.0;
    double rate = static_cast<double>(newest.bytes - oldest.bytes) / span;
    // 8 MB gained in 4 s is 2 MB a second, so 20 MB left gives 10 s.
    return static_cast<double>(total - newest.bytes) / rate;
}

}  // namespace zephrakon::window
