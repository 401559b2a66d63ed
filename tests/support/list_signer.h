#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "service/runtimes/runtime_list.h"

namespace zephrakon::test {

// A fresh Ed25519 signing key, for lists that tests sign as the release server would.
class ListSigner {
public:
    explicit ListSigner(std::string key_id);
    ~ListSigner();

    [[nodiscard]] const std::string& key_id() const { return key_id_; }
    [[nodiscard]] service::TrustedKey trusted_key() const;
    // "id:hex", as ZEPHRAKON_TRUSTED_KEY takes it.
    [[nodiscard]] std::string trusted_key_text() const;
    // The signature file of `manifest`: {"key": <key_id>, "signature": <base64>}.
    [[nodiscard]] std::string sign(std::string_view manifest) const;
    [[nodiscard]] std::string sign_as(std::string_view key_id, std::string_view manifest) const;

private:
    std::string key_id_;
    std::array<std::uint8_t, 32> public_key_{};
    std::array<std::uint8_t, 64> secret_key_{};  // wiped when the signer goes
};

}  // namespace zephrakon::test
