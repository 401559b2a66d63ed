/*
 * Returns the kept answer while the certificate bytes and the databases' stamp are unchanged, and
 * otherwise looks again. Without a stamp it answers not_trusted and leaves the kept answer alone.
 */
#include "core/trust/trust_cache.h"

#include <algorithm>

#include "platform/trust/nss_database.h"

namespace zephrakon::core {

TrustState TrustCache::ca_is_trusted(std::span<const std::uint8_t> der)
{
    auto stamp = platform::nss_database_stamp();
    if (!stamp)
        return TrustState::not_trusted;
    std::lock_guard guard(lock_);
    if (stamp_ == stamp && std::equal(der.begin(), der.end(), der_.begin(), der_.end()))
        return answer_;
    answer_ = core::ca_is_trusted(der);
    der_.assign(der.begin(), der.end());
    stamp_ = stamp;
    return answer_;
}

}  // namespace zephrakon::core
