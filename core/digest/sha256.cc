#include "core/digest/sha256.h"

#include <algorithm>
#include <cstring>

namespace zephrakon::core {
namespace {

constexpr std::array<std::uint32_t, 8> InitialHash = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
};

constexpr std::array<std::uint32_t, 64> RoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

constexpr std::uint32_t rotate_right(std::uint32_t value, int count)
{
    return (value >> count) | (value << (32 - count));
}

std::span<const std::uint8_t> text_bytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

Sha256::Sha256()
    : hash_(InitialHash)
    , buffer_{}
{
}

void Sha256::transform(const std::uint8_t* block)
{
    std::array<std::uint32_t, 64> schedule;
    for (std::size_t index = 0; index < 16; ++index) {
        const std::uint8_t* word = block + index * 4;
        schedule[index] = (std::uint32_t(word[0]) << 24) | (std::uint32_t(word[1]) << 16) |
            (std::uint32_t(word[2]) << 8) | std::uint32_t(word[3]);
    }
    for (std::size_t index = 16; index < 64; ++index) {
        std::uint32_t before15 = schedule[index - 15];
        std::uint32_t before2 = schedule[index - 2];
        std::uint32_t sigma0 = rotate_right(before15, 7) ^ rotate_right(before15, 18) ^ (before15 >> 3);
        std::uint32_t sigma1 = rotate_right(before2, 17) ^ rotate_right(before2, 19) ^ (before2 >> 10);
        schedule[index] = schedule[index - 16] + sigma0 + schedule[index - 7] + sigma1;
    }
    std::uint32_t a = hash_[0], b = hash_[1], c = hash_[2], d = hash_[3];
    std::uint32_t e = hash_[4], f = hash_[5], g = hash_[6], h = hash_[7];
    for (std::size_t index = 0; index < 64; ++index) {
        std::uint32_t sum1 = rotate_right(e, 6) ^ rotate_right(e, 11) ^ rotate_right(e, 25);
        std::uint32_t choice = (e & f) ^ (~e & g);
        std::uint32_t first = h + sum1 + choice + RoundConstants[index] + schedule[index];
        std::uint32_t sum0 = rotate_right(a, 2) ^ rotate_right(a, 13) ^ rotate_right(a, 22);
        std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        std::uint32_t second = sum0 + majority;
        h = g;
        g = f;
        f = e;
        e = d + first;
        d = c;
        c = b;
        b = a;
        a = first + second;
    }
    hash_[0] += a, hash_[1] += b, hash_[2] += c, hash_[3] += d;
    hash_[4] += e, hash_[5] += f, hash_[6] += g, hash_[7] += h;
}

void Sha256::update(std::span<const std::uint8_t> bytes)
{
    // An empty span may carry a null pointer, which memcpy must never see.
    if (bytes.empty())
        return;
    total_ += bytes.size();
    const std::uint8_t* next = bytes.data();
    std::size_t left = bytes.size();
    if (fill_ > 0) {
        std::size_t take = std::min<std::size_t>(left, BlockSize - fill_);
        std::memcpy(buffer_.data() + fill_, next, take);
        fill_ += take;
        next += take;
        left -= take;
        if (fill_ < BlockSize)
            return;
        transform(buffer_.data());
        fill_ = 0;
    }
    for (; left >= BlockSize; next += BlockSize, left -= BlockSize)
        transform(next);
    if (left > 0)
        std::memcpy(buffer_.data(), next, left);
    fill_ = left;
}

void Sha256::update_text(std::string_view text)
{
    update(text_bytes(text));
}

Sha256::Digest Sha256::finish()
{
    std::uint64_t bit_length = total_ * 8;
    std::array<std::uint8_t, 2 * BlockSize> padding{};
    std::size_t length = fill_ < 56 ? BlockSize - fill_ : 2 * BlockSize - fill_;
    padding[0] = 0x80;
    for (std::size_t index = 0; index < 8; ++index)
        padding[length - 1 - index] = std::uint8_t(bit_length >> (8 * index));
    update({padding.data(), length});
    Digest digest;
    for (std::size_t index = 0; index < 8; ++index) {
        digest[index * 4] = std::uint8_t(hash_[index] >> 24);
        digest[index * 4 + 1] = std::uint8_t(hash_[index] >> 16);
        digest[index * 4 + 2] = std::uint8_t(hash_[index] >> 8);
        digest[index * 4 + 3] = std::uint8_t(hash_[index]);
    }
    return digest;
}

Sha256::Digest sha256(std::span<const std::uint8_t> bytes)
{
    Sha256 state;
    std::size_t whole = bytes.size() - bytes.size() % Sha256::BlockSize;
    for (std::size_t offset = 0; offset < whole; offset += Sha256::BlockSize)
        state.transform(bytes.data() + offset);
    std::size_t rest = bytes.size() - whole;
    if (rest > 0)
        std::memcpy(state.buffer_.data(), bytes.data() + whole, rest);
    state.fill_ = rest;
    state.total_ = bytes.size();
    return state.finish();
}

Sha256::Digest sha256(std::string_view text)
{
    return sha256(text_bytes(text));
}

}  // namespace zephrakon::core
