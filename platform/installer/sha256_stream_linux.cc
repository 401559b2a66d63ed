/*
 * Feeds bytes to OpenSSL's EVP digest and spells the result in hex. The constructor starts a
 * SHA-256 run, add extends it any number of times, and finish_hex closes it, so an object serves
 * for one digest.
 */
#include "platform/installer/sha256_stream.h"

#include <openssl/evp.h>

namespace zephrakon::platform {

struct Sha256Stream::Context {
    EVP_MD_CTX* digest = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(digest); }
};

Sha256Stream::Sha256Stream()
    : context_(std::make_unique<Context>())
{
    EVP_DigestInit_ex(context_->digest, EVP_sha256(), nullptr);
}

// Defined here because unique_ptr needs the complete Context to delete it.
Sha256Stream::~Sha256Stream() = default;

void Sha256Stream::add(std::span<const std::uint8_t> bytes)
{
    EVP_DigestUpdate(context_->digest, bytes.data(), bytes.size());
}

std::string Sha256Stream::finish_hex()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context_->digest, digest, &length);
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xa7 becomes "a7", and 32 bytes become 64 digits.
        text.push_back(Hex[digest[i] >> 4]);
        text.push_back(Hex[digest[i] & 15]);
    }
    return text;
}

}  // namespace zephrakon::platform
