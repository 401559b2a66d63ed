/*
 * Generates, signs with, stores and wipes P-256 keys, leaving the curve arithmetic to the platform
 * layer. A key travels as d, x and y, and public_point joins the last two into the 64 bytes that
 * signing and certificates take. key_to_bytes and key_from_bytes must keep the same field order,
 * because the stored form has no tags.
 */
#include "service/web/certs/p256_key.h"

#include <algorithm>

#include "core/digest/sha256.h"
#include "platform/crypto/p256.h"
#include "platform/random/random.h"

namespace zephrakon::service {
using namespace core;

P256Key::~P256Key()
{
    // Copies wipe themselves too: with no move operations declared, even a moved key is copied,
    // and each object clears its own d.
    secure_wipe(d);
}

std::array<std::uint8_t, 64> P256Key::public_point() const
{
    std::array<std::uint8_t, 64> point{};
    std::copy(x.begin(), x.end(), point.begin());
    std::copy(y.begin(), y.end(), point.begin() + 32);
    return point;
}

base::Result<P256Key> make_p256_key()
{
    P256Key key;
    std::array<std::uint8_t, 64> point{};
    ZEPH_TRY_VOID(platform::generate_p256_key(key.d, point));
    std::copy(point.begin(), point.begin() + 32, key.x.begin());
    std::copy(point.begin() + 32, point.end(), key.y.begin());
    return key;
}

base::Result<std::array<std::uint8_t, 64>> sign_p256(const P256Key& key, std::span<const std::uint8_t> data)
{
    // The platform call signs a finished digest, so the hashing happens here.
    Sha256::Digest digest = sha256(data);
    return platform::sign_p256_digest(key.d, key.public_point(), digest);
}

std::vector<std::uint8_t> key_to_bytes(const P256Key& key)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(96);
    bytes.insert(bytes.end(), key.d.begin(), key.d.end());
    bytes.insert(bytes.end(), key.x.begin(), key.x.end());
    bytes.insert(bytes.end(), key.y.begin(), key.y.end());
    return bytes;
}

std::optional<P256Key> key_from_bytes(std::span<const std::uint8_t> bytes)
{
    // The length is the only thing checked: d fills bytes 0 to 31, x 32 to 63 and y 64 to 95.
    if (bytes.size() != 96)
        return std::nullopt;
    P256Key key;
    std::copy(bytes.begin(), bytes.begin() + 32, key.d.begin());
    std::copy(bytes.begin() + 32, bytes.begin() + 64, key.x.begin());
    std::copy(bytes.begin() + 64, bytes.end(), key.y.begin());
    return key;
}

void secure_wipe(std::array<std::uint8_t, 32>& scalar)
{
    platform::wipe(scalar.data(), scalar.size());
}

void secure_wipe_bytes(std::span<std::uint8_t> bytes)
{
    platform::wipe(bytes.data(), bytes.size());
}

void secure_wipe_bytes(std::string& text)
{
    platform::wipe(text.data(), text.size());
}

}  // namespace zephrakon::service
