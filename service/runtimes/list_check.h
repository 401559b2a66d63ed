#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/runtimes/manifest.h"

namespace zephrakon::service {

// Why a runtime list was refused.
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

// What a check of a runtime list gives.
struct ListCheck {
    std::optional<Manifest> manifest;  // present exactly when the list was accepted
    ListFailure failure = ListFailure::none;
    std::string message;
    std::vector<std::string> warnings;
    std::string key_id;  // the signing key's id; set on acceptance
};

}  // namespace zephrakon::service
