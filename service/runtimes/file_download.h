#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "service/runtimes/http_transport.h"
#include "service/runtimes/runtime_list.h"

// Fetching over the transport: small files into memory under a hard cap, and the runtime list's
// files to disk, checked by the size and SHA-256 the signed list promises.
namespace zephrakon::service {

struct Fetched {
    int status = 0;  // as HttpResponse
    std::string error;
    std::optional<std::int64_t> date;
    std::string body;        // complete only for status 200 without too_large
    bool too_large = false;  // the body would have passed the cap; the transfer was stopped
};

struct DownloadProgress {
    std::uint64_t received = 0;   // bytes of the current attempt written so far
    std::uint64_t total = 0;      // the entry's size
    std::uint64_t url_index = 0;  // the address being tried, from 0
};

struct DownloadOptions {
    std::function<bool(const DownloadProgress&)> progress;  // false cancels; may be empty
    const std::atomic<bool>* cancel = nullptr;              // the caller's flag, only read; may be absent
};

struct DownloadResult {
    bool ok = false;  // the destination is complete and verified
    bool cancelled = false;
    std::string error;  // the reason when not ok
};

struct FileDigest {
    std::uint64_t size = 0;
    std::array<std::uint8_t, 32> sha256{};
};

// GET with a 60-second limit; a body of exactly `maximum` bytes is accepted.
[[nodiscard]] Fetched fetch_small(HttpTransport& transport, std::string_view address, std::size_t maximum,
                                  const std::atomic<bool>* cancel);

// Puts `entry` at `destination`: a correct file already there is kept without any request;
// otherwise the addresses are tried in order through "<destination>.part", which never outlives
// the call, and the file is moved into place only when its size and SHA-256 match.
[[nodiscard]] DownloadResult download_file(HttpTransport& transport, const RuntimeFile& entry,
                                           const std::filesystem::path& destination, const DownloadOptions& options);

// The size and SHA-256 of the file's whole content; no value when it can't be read.
[[nodiscard]] std::optional<FileDigest> file_sha256(const std::filesystem::path& path);

[[nodiscard]] bool file_matches(const RuntimeFile& entry, const FileDigest& digest);

// The time limit of one attempt: 120 s plus one per 16 KiB, at most a day.
[[nodiscard]] std::int64_t download_limit_seconds(std::uint64_t size);

}  // namespace zephrakon::service
