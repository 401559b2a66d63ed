/*
 * Turns the build's release settings into the list's addresses, the trusted keys and a TLS
 * authority file. Each setting first asks the environment through one helper, which answers only
 * in a test build; otherwise the compiled-in value stands, or an empty path for the authorities.
 */
#include "service/runtimes/release_settings.h"

#include <algorithm>
#include <cstdlib>

#include "core/encodings/base64_hex.h"

#ifndef ZEPHRAKON_RELEASE_URL
#error "the build sets ZEPHRAKON_RELEASE_URL"
#endif
#ifndef ZEPHRAKON_TRUSTED_KEYS
#error "the build sets ZEPHRAKON_TRUSTED_KEYS"
#endif

namespace zephrakon::service {
using namespace core;

namespace {

constexpr std::string_view ListFileName = "/manifest.json";

#ifdef ZEPHRAKON_TEST_OVERRIDES
constexpr bool HonourOverrides = true;
#else
constexpr bool HonourOverrides = false;
#endif

// The test build's override of a setting, when it is set and not empty.
std::optional<std::string> override_of(const char* name)
{
    if (!HonourOverrides)
        return std::nullopt;
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] == '\0')
        return std::nullopt;
    return std::string(value);
}

// Splits at commas; an item that doesn't parse as a key, an empty one included, is left out and
// the rest still count.
std::vector<TrustedKey> keys_of(std::string_view list)
{
    std::vector<TrustedKey> keys;
    while (!list.empty()) {
        const std::size_t comma = std::min(list.find(','), list.size());
        if (auto key = parse_trusted_key(list.substr(0, comma)))
            keys.push_back(std::move(*key));
        // The last item has no comma after it, so the clamp keeps the removal within the text and
        // the loop ends.
        list.remove_prefix(std::min(comma + 1, list.size()));
    }
    return keys;
}

}  // namespace

RuntimeListAddresses runtime_list_addresses_of(std::string_view release_url)
{
    std::string base(release_url);
    // The compared name starts with a slash: "x/rel//" becomes "x/rel/manifest.json", and
    // "x/old-manifest.json" counts as a folder.
    if (!base.ends_with(ListFileName)) {
        while (base.ends_with('/'))
            base.pop_back();
        base += ListFileName;
    }
    return {base, base + ".sig"};
}

RuntimeListAddresses runtime_list_addresses()
{
    return runtime_list_addresses_of(override_of("ZEPHRAKON_RELEASE_URL").value_or(ZEPHRAKON_RELEASE_URL));
}

std::optional<TrustedKey> parse_trusted_key(std::string_view text)
{
    // The last colon splits, so an id may hold colons itself.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 64)
        return std::nullopt;
    const std::string_view hex = text.substr(colon + 1);
    // The length is checked first because the copy below has no bound of its own: 64 digits give
    // the 32 bytes public_key holds.
    const auto bytes = hex.size() == 64 ? hex_decode(hex) : std::nullopt;
    if (!bytes)
        return std::nullopt;
    TrustedKey key;
    key.key_id = std::string(text.substr(0, colon));
    std::copy(bytes->begin(), bytes->end(), key.public_key.begin());
    return key;
}

std::vector<TrustedKey> trusted_list_keys()
{
    // An override replaces the built-in keys; if nothing in it parses, the result is empty.
    if (auto key = override_of("ZEPHRAKON_TRUSTED_KEY"))
        return keys_of(*key);
    return keys_of(ZEPHRAKON_TRUSTED_KEYS);
}

std::filesystem::path tls_ca_file()
{
    return override_of("ZEPHRAKON_TLS_CA_FILE").value_or(std::string());
}

}  // namespace zephrakon::service
