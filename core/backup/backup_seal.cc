#include "core/backup/backup_seal.h"

#include <array>
#include <cstdint>
#include <span>

#include "core/encodings/base64_hex.h"
#include "core/secrets/random_bytes.h"
#include "core/secrets/secret_names.h"
#include "core/secrets/secret_store.h"
#include "core/sha256.h"

namespace zephrakon::core {
namespace {

constexpr std::size_t kKeyBytes = 32;
// Names what the seal covers, so that a seal can't be taken for some other keyed digest.
constexpr std::string_view kSealContext = "zephrakon backup seal 1\n";

std::span<const std::uint8_t> bytes_of(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// HMAC-SHA256 (RFC 2104) of the message under the key.
Sha256::Digest keyed_digest(std::string_view key, std::string_view message)
{
    std::array<std::uint8_t, Sha256::BlockSize> block{};
    if (key.size() > Sha256::BlockSize) {
        const auto short_key = sha256(key);
        std::copy(short_key.begin(), short_key.end(), block.begin());
    } else {
        std::copy(key.begin(), key.end(), block.begin());
    }
    std::array<std::uint8_t, Sha256::BlockSize> inner_pad{};
    std::array<std::uint8_t, Sha256::BlockSize> outer_pad{};
    for (std::size_t index = 0; index < block.size(); ++index) {
        inner_pad[index] = block[index] ^ 0x36;
        outer_pad[index] = block[index] ^ 0x5C;
    }
    Sha256 inner;
    inner.update(inner_pad);
    inner.update(bytes_of(message));
    const auto inner_digest = inner.finish();
    Sha256 outer;
    outer.update(outer_pad);
    outer.update(inner_digest);
    return outer.finish();
}

std::string sealed_text(const BackupInfo& info)
{
    const std::string manifest = info.sealed_manifest.empty()
        ? backup_manifest_json(info).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace)
        : info.sealed_manifest;
    return std::string(kSealContext) + manifest + "\n" + info.recipes;
}

}  // namespace

std::string recipe_digests(const std::function<std::optional<std::string>(std::string_view)>& read)
{
    std::string lines;
    for (const auto name : kRecipeFiles) {
        const auto content = read(name);
        if (content)
            lines += std::string(name) + " " + hex_encode(sha256(*content)) + "\n";
    }
    return lines;
}

std::optional<std::string> read_seal_key(const std::filesystem::path& data_folder)
{
    const SecretStore store(secrets_dir(data_folder));
    auto key = store.read_secret(kSealKeyName);
    if (!key || key->size() != 2 * kKeyBytes)
        return std::nullopt;
    return key;
}

std::optional<std::string> seal_key(const std::filesystem::path& data_folder, std::string& error)
{
    if (auto key = read_seal_key(data_folder))
        return key;
    std::array<std::uint8_t, kKeyBytes> bytes{};
    if (!random_bytes(bytes, error))
        return std::nullopt;
    std::string key = hex_encode(bytes);
    const SecretStore store(secrets_dir(data_folder));
    if (!store.write_secret(kSealKeyName, key, error))
        return std::nullopt;
    return key;
}

std::string backup_seal(std::string_view key, const BackupInfo& info)
{
    return hex_encode(keyed_digest(key, sealed_text(info)));
}

bool seal_matches(std::string_view key, const BackupInfo& info)
{
    const std::string expected = backup_seal(key, info);
    if (info.seal.size() != expected.size())
        return false;
    unsigned char difference = 0;
    for (std::size_t index = 0; index < expected.size(); ++index)
        difference |= static_cast<unsigned char>(expected[index] ^ info.seal[index]);
    return difference == 0;
}

}  // namespace zephrakon::core
