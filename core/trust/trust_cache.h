#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/trust/root_store.h"

namespace zephrakon::core {

// ca_is_trusted with its last answer kept until the user's certificate database changes (its
// file's change time, size or identity), so a caller that asks every few seconds doesn't start a
// lookup each time. Safe on any thread.
class TrustCache {
public:
    [[nodiscard]] TrustState ca_is_trusted(std::span<const std::uint8_t> der);

private:
    std::mutex lock_;                    // guards the three members below
    std::vector<std::uint8_t> der_;      // the certificate of the kept answer
    std::optional<std::string> stamp_;   // the database's stamp when it was given; none: no answer kept
    TrustState answer_ = TrustState::not_trusted;
};

}  // namespace zephrakon::core
