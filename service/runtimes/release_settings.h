#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/runtimes/runtime_list.h"

// Where the release server is and whom it must be signed by: settings of the build. Only a build
// made for tests (ZEPHRAKON_TEST_OVERRIDES) also takes them from ZEPHRAKON_RELEASE_URL,
// ZEPHRAKON_TRUSTED_KEY (id:hex) and ZEPHRAKON_TLS_CA_FILE.
namespace zephrakon::service {

struct RuntimeListAddresses {
    std::string list_url;       // ends in "/manifest.json"
    std::string signature_url;  // the same with ".sig" appended
};

// The release address is the folder of the list; one that already names manifest.json is taken as
// it stands.
[[nodiscard]] RuntimeListAddresses runtime_list_addresses_of(std::string_view release_url);
[[nodiscard]] RuntimeListAddresses runtime_list_addresses();

// "id:hex" with an id of 1 to 64 characters and 64 hex digits of an Ed25519 public key.
[[nodiscard]] std::optional<TrustedKey> parse_trusted_key(std::string_view text);

// The trusted signing keys, in order.
[[nodiscard]] std::vector<TrustedKey> trusted_list_keys();

// The authorities trusted for TLS instead of the system's; empty for the system's.
[[nodiscard]] std::filesystem::path tls_ca_file();

}  // namespace zephrakon::service
