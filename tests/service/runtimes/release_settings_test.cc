/*
 * Checks how release settings are turned into what the client uses: a release address into the
 * addresses of the list and its signature, and "id:hex" text into a trusted key. A build with test
 * overrides also checks that the environment replaces the address, the key and the CA file.
 */
#include "service/runtimes/release_settings.h"

#include <gtest/gtest.h>

#include "tests/support/environment_guard.h"

namespace zephrakon::service {
using namespace core;

namespace {

// 64 digits for 32 bytes, the second half in upper case, so both cases must decode. The first byte
// is 0x00 and the last 0xff, which the tests check to prove that the order is kept.
const std::string Hex = "00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF";

TEST(ReleaseSettings, FindsTheListBesideTheReleaseAddress)
{
    struct Row {
        const char* name;
        const char* release;
        const char* list;
    };
    const Row rows[] = {
        {"folder", "https://releases.example/v1", "https://releases.example/v1/manifest.json"},
        {"folder with a slash", "https://releases.example/v1/", "https://releases.example/v1/manifest.json"},
        {"the list itself", "https://feed.example/manifest.json", "https://feed.example/manifest.json"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto addresses = runtime_list_addresses_of(row.release);
        EXPECT_EQ(addresses.list_url, row.list);
        EXPECT_EQ(addresses.signature_url, std::string(row.list) + ".sig");
    }
}

TEST(ReleaseSettings, ReadsTrustedKeys)
{
    struct Row {
        const char* name;
        std::string text;
        std::optional<std::string> id;
    };
    // The short key has 62 digits. The "not hex" row drops one digit and adds "g", so its length
    // stays 64 and only the bad character can refuse it.
    const Row rows[] = {
        {"valid", "release-1:" + Hex, "release-1"},
        {"no id", ":" + Hex, std::nullopt},
        {"id of 65 characters", std::string(65, 'k') + ":" + Hex, std::nullopt},
        {"short key", "release-1:" + Hex.substr(2), std::nullopt},
        {"not hex", "release-1:" + Hex.substr(1) + "g", std::nullopt},
        {"no colon", Hex, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto key = parse_trusted_key(row.text);
        EXPECT_EQ(key ? std::optional<std::string>(key->key_id) : std::nullopt, row.id);
        if (key) {
            EXPECT_EQ(key->public_key[0], 0x00);
            EXPECT_EQ(key->public_key[31], 0xff);
        }
    }
}

#ifdef ZEPHRAKON_TEST_OVERRIDES
TEST(ReleaseSettings, ATestBuildTakesOverridesFromTheEnvironment)
{
    test::EnvironmentGuard environment;
    environment.set("ZEPHRAKON_RELEASE_URL", "https://127.0.0.1:4443/feed");
    environment.set("ZEPHRAKON_TRUSTED_KEY", "test-key:" + Hex);
    environment.set("ZEPHRAKON_TLS_CA_FILE", "/tmp/ca.pem");
    EXPECT_EQ(runtime_list_addresses().list_url, "https://127.0.0.1:4443/feed/manifest.json");
    const auto keys = trusted_list_keys();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].key_id, "test-key");
    EXPECT_EQ(tls_ca_file(), "/tmp/ca.pem");
    // The setting is read at each call, so removing the variable takes effect within the same
    // process.
    environment.unset("ZEPHRAKON_TLS_CA_FILE");
    EXPECT_EQ(tls_ca_file(), "");
}
#endif

}  // namespace
}  // namespace zephrakon::service
