#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/trust/root_store.h"

namespace zephrakon::core {

// ca_is_trusted with its last answer kept until one of the user's certificate databases changes
// (a database comes or goes, or its cert9.db's change time, size or identity moves), so a caller
// that asks every few seconds doesn't start a lookup each time. A database that wasn't there at
// the previous question (every one at the first) gets the authority first when the user trusts it
// elsewhere: a browser installed or a profile made after the trust is covered within one check,
// while one the user cleared by hand since is left alone. Safe on any thread.
class TrustCache {
public:
    [[nodiscard]] TrustState ca_is_trusted(std::span<const std::uint8_t> der);

private:
    std::mutex lock_;                   // guards the members below
    std::vector<std::uint8_t> der_;     // the certificate of the kept answer
    std::optional<std::string> stamp_;  // the databases' stamp when it was given; none: no answer kept
    TrustState answer_ = TrustState::not_trusted;
    std::optional<std::vector<std::filesystem::path>> seen_;  // the database folders at the last question
};

}  // namespace zephrakon::core
