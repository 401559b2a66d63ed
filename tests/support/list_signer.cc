// Signing is no part of the product, which only checks signatures; tests reach libsodium directly.
#include "tests/support/list_signer.h"

#include <stdexcept>

#include <nlohmann/json.hpp>
#include <sodium.h>

#include "core/encodings/base64_hex.h"

namespace zephrakon::test {

// sodium_init gives 1 when the library is already set up, so only a negative result is an error
// and a test can make several signers.
ListSigner::ListSigner(std::string key_id)
    : key_id_(std::move(key_id))
{
    if (sodium_init() < 0 || crypto_sign_keypair(public_key_.data(), secret_key_.data()) != 0)
        throw std::runtime_error("libsodium can't make a key");
}

ListSigner::~ListSigner()
{
    // A plain memset just before the object dies could be optimised away; sodium_memzero isn't.
    sodium_memzero(secret_key_.data(), secret_key_.size());
}

service::TrustedKey ListSigner::trusted_key() const
{
    return {key_id_, public_key_};
}

std::string ListSigner::trusted_key_text() const
{
    // The 32 key bytes become 64 hex digits.
    return key_id_ + ":" + core::hex_encode(public_key_);
}

std::string ListSigner::sign(std::string_view manifest) const
{
    return sign_as(key_id_, manifest);
}

// `key_id` only labels the file; the signature still comes from this signer's own key, whatever id
// is named.
std::string ListSigner::sign_as(std::string_view key_id, std::string_view manifest) const
{
    std::array<std::uint8_t, 64> signature{};
    crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const unsigned char*>(manifest.data()),
                         manifest.size(), secret_key_.data());
    nlohmann::json file = {{"key", std::string(key_id)}, {"signature", core::base64_encode(signature)}};
    return file.dump();
}

}  // namespace zephrakon::test
