#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zephrakon::service {

// A key the runtime list may be signed with.
struct TrustedKey {
    std::string key_id;
    std::array<std::uint8_t, 32> public_key{};  // Ed25519
};

// What a check is measured against.
struct ListTrust {
    std::vector<TrustedKey> keys;
    std::int64_t now = 0;                                // seconds since 1970 UTC
    std::map<std::string, std::int64_t> last_sequences;  // per key id, from the state file
    std::int64_t retry_delay_ms = 3000;                  // before the one retry after a failed signature check
    std::function<void(std::int64_t)> sleep;             // waits instead of the thread sleeping when set
    const std::atomic<bool>* cancel = nullptr;           // the caller's flag, only read; may be absent
};

}  // namespace zephrakon::service
