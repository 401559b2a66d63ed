#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

// Raw deflate decompression (no zlib or gzip wrapper) and CRC-32, through zlib; the gzip and tar
// layers above it are the caller's. One thread per inflater.
namespace zephrakon::platform {

class RawInflater {
public:
    enum class Status { progressed, stream_end, needs_input, damaged };

    RawInflater();
    RawInflater(const RawInflater&) = delete;
    RawInflater& operator=(const RawInflater&) = delete;
    ~RawInflater();

    // Starts (or restarts) a fresh raw stream; false when the library can't.
    [[nodiscard]] bool start();
    // Ends the stream when it was started.
    void end();

    // Inflates from `input` into `output`: `consumed` input bytes were used and `produced` output
    // bytes written. needs_input: no progress was possible without more input.
    [[nodiscard]] Status inflate(std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                                 std::size_t& consumed, std::size_t& produced);

private:
    struct Stream;
    std::unique_ptr<Stream> stream_;  // zlib's state
    bool started_ = false;            // whether stream_ must be ended
};

// The running CRC-32 (as gzip uses it) extended over `bytes`; start from 0.
[[nodiscard]] std::uint32_t crc32_update(std::uint32_t crc, std::span<const std::uint8_t> bytes);

}  // namespace zephrakon::platform
