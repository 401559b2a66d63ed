#include "service/web/certs/key_protection.h"

#include "platform/seal/seal.h"

namespace zephrakon::service {
namespace {

// Binds the blob to its purpose: a blob sealed for anything else doesn't open as the CA key.
constexpr std::string_view Description = "Zephrakon local CA key";

}  // namespace

base::Result<std::vector<std::uint8_t>> protect_ca_key(std::span<const std::uint8_t> plain)
{
    auto blob = platform::seal_bytes(plain, Description);
    if (!blob)
        return base::failed("sealing the CA key failed (" + blob.error() + ")");
    return std::move(*blob);
}

base::Result<std::vector<std::uint8_t>> unprotect_ca_key(std::span<const std::uint8_t> blob)
{
    auto plain = platform::unseal_bytes(blob, Description);
    if (!plain)
        return base::failed("the CA key can't be opened by this user (" + plain.error() + ")");
    return std::move(*plain);
}

}  // namespace zephrakon::service
