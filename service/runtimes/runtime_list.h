#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/projects/project_template.h"

// The signed runtime list in memory: what it offers, what it is checked against and what a check
// or a fetch of it gives.
namespace zephrakon::service {
using namespace core;

// One downloadable file of the list.
struct RuntimeFile {
    std::string name;
    std::string version;
    std::string platform;
    std::string variant;     // empty when the entry has none
    std::string archive;     // "zip", "tar.gz", "tar.xz" or "file"
    std::uint64_t size = 0;  // bytes, 1 to 4 GiB
    std::array<std::uint8_t, 32> sha256{};
    std::string license;
    std::vector<std::string> urls;  // tried in order
};

// The product's next installer package.
struct AppRelease {
    std::string version;  // X.Y.Z
    std::string platform;
    std::vector<std::string> urls;
    std::uint64_t size = 0;
    std::array<std::uint8_t, 32> sha256{};
    std::string notes_url;  // empty when absent
};

struct TrustedKey {
    std::string key_id;
    std::array<std::uint8_t, 32> public_key{};  // Ed25519
};

// An accepted list.
struct Manifest {
    std::int64_t sequence = 0;
    std::int64_t expires = 0;                // seconds since 1970 UTC
    std::vector<RuntimeFile> runtimes;       // the accepted entries in list order
    std::vector<ProjectTemplate> templates;  // in the order the template reader gives them
    std::optional<AppRelease> app;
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

enum class ListFailure : std::uint8_t {
    none = 0,
    damaged_signature = 1,
    unknown_key = 2,
    bad_signature = 3,
    unreadable = 4,
    too_new = 5,
    incomplete = 6,
    expired = 7,
    rolled_back = 8,
    too_far_ahead = 9,
};

struct ListCheck {
    std::optional<Manifest> manifest;  // present exactly when the list was accepted
    ListFailure failure = ListFailure::none;
    std::string message;
    std::vector<std::string> warnings;
    std::string key_id;  // the signing key's id; set on acceptance
};

enum class ListFetchStage : std::uint8_t {
    ok = 0,
    network = 1,      // no HTTP answer
    http_status = 2,  // an answer other than 200
    too_large = 3,    // a body past its cap
    rejected = 4,     // fetched, refused by the check
};

struct ListFetch {
    std::optional<Manifest> manifest;
    std::string key_id;
    ListFetchStage stage = ListFetchStage::ok;
    ListFailure failure = ListFailure::none;  // meaningful at the stage rejected
    std::string message;
    std::vector<std::string> warnings;
    std::string manifest_bytes;  // both files exactly as fetched, only on acceptance
    std::string signature_bytes;
};

}  // namespace zephrakon::service
