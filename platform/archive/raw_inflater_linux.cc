/*
 * Wraps zlib's streaming inflate and its CRC-32. start must succeed before inflate is called, and
 * started_ records whether zlib holds state that end has to free.
 */
#include "platform/archive/raw_inflater.h"

#include <algorithm>
#include <climits>

#include <zlib.h>

namespace zephrakon::platform {
namespace {

// A negative value makes zlib expect no header or trailer; 15 allows the full 32 KiB window.
constexpr int RawWindowBits = -15;

}  // namespace

struct RawInflater::Stream {
    z_stream state{};
};

RawInflater::RawInflater()
    : stream_(std::make_unique<Stream>())
{
}

RawInflater::~RawInflater()
{
    end();
}

bool RawInflater::start()
{
    // Frees the previous stream first, as clearing the state would leak it.
    end();
    stream_->state = z_stream{};
    started_ = inflateInit2(&stream_->state, RawWindowBits) == Z_OK;
    return started_;
}

void RawInflater::end()
{
    if (started_)
        inflateEnd(&stream_->state);
    started_ = false;
}

RawInflater::Status RawInflater::inflate(std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                                         std::size_t& consumed, std::size_t& produced)
{
    auto& state = stream_->state;
    // zlib counts in uInt, so larger spans are handled in part and the caller goes on from
    // `consumed` and `produced`.
    auto input_size = static_cast<uInt>(std::min<std::size_t>(input.size(), UINT_MAX));
    auto output_size = static_cast<uInt>(std::min<std::size_t>(output.size(), UINT_MAX));
    state.next_in = const_cast<Bytef*>(input.data());
    state.avail_in = input_size;
    state.next_out = output.data();
    state.avail_out = output_size;
    int code = ::inflate(&state, Z_NO_FLUSH);
    consumed = input_size - state.avail_in;
    produced = output_size - state.avail_out;
    // The spans belong to the caller and may be gone before the next call.
    state.next_in = nullptr;
    state.next_out = nullptr;
    switch (code) {
    case Z_OK:
        return Status::progressed;
    case Z_STREAM_END:
        return Status::stream_end;
    case Z_BUF_ERROR:
        return Status::needs_input;
    default:
        return Status::damaged;
    }
}

std::uint32_t crc32_update(std::uint32_t crc, std::span<const std::uint8_t> bytes)
{
    std::size_t offset = 0;
    // An empty span skips the loop and keeps `crc`; zlib's crc32 would answer its start value for
    // a null pointer.
    while (offset < bytes.size()) {
        auto piece = static_cast<uInt>(std::min<std::size_t>(bytes.size() - offset, UINT_MAX));
        crc = static_cast<std::uint32_t>(::crc32(crc, bytes.data() + offset, piece));
        offset += piece;
    }
    return crc;
}

}  // namespace zephrakon::platform
