#include "platform/crypto/ed25519.h"

#include <sodium.h>

namespace zephrakon::platform {

bool ed25519_verify(std::span<const std::uint8_t, 64> signature, std::span<const std::uint8_t, 32> public_key,
                    std::string_view message)
{
    // sodium_init is safe to call from several threads and again after it has succeeded.
    if (sodium_init() < 0)
        return false;
    return crypto_sign_verify_detached(signature.data(), reinterpret_cast<const unsigned char*>(message.data()),
                                       message.size(), public_key.data()) == 0;
}

}  // namespace zephrakon::platform
