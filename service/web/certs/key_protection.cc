#include "service/web/certs/key_protection.h"

#include "platform/seal/seal.h"

namespace zephrakon::service {
namespace {

// Binds the blob to its purpose: a blob sealed for anything else doesn't open as the CA key.
constexpr std::string_view Description = "Zephrakon local CA key";

}  // namespace

std::optional<std::vector<std::uint8_t>> protect_ca_key(std::span<const std::uint8_t> plain, std::string& error)
{
    std::string reason;
    auto blob = platform::seal_bytes(plain, Description, reason);
    if (!blob)
        error = "sealing the CA key failed (" + reason + ")";
    return blob;
}

std::optional<std::vector<std::uint8_t>> unprotect_ca_key(std::span<const std::uint8_t> blob, std::string& error)
{
    std::string reason;
    auto plain = platform::unseal_bytes(blob, Description, reason);
    if (!plain)
        error = "the CA key can't be opened by this user (" + reason + ")";
    return plain;
}

}  // namespace zephrakon::service
