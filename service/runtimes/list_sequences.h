#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "base/result/result.h"

// The anti-rollback state, manifest-state.json: per signing key, the highest sequence number ever
// accepted. Entries are added or raised, never lowered or removed. Callers serialise the writes.
namespace zephrakon::service {

// The stored map; empty when the file is missing, larger than 64 KiB or not of the expected form.
// Members with a name of 1 to 64 characters and a non-negative integer value count.
[[nodiscard]] std::map<std::string, std::int64_t> read_list_sequences(const std::filesystem::path& path);

// Raises the key's sequence when it is new or higher, writing the file atomically; true without
// writing when the stored value is equal or higher. A failed write leaves the old file and is
// refused with its reason.
[[nodiscard]] base::Result<void> save_list_sequences(const std::filesystem::path& path, std::string_view key_id,
                                                     std::int64_t sequence);

}  // namespace zephrakon::service
