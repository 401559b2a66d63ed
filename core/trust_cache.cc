/*
 * Keeps the last trust answer for as long as the certificate and the databases' stamp stay equal.
 * When either differs, newly appeared databases are first offered to extend_trust, then the lookup
 * runs and its result is stored with the stamp and the folders present.
 */
#include "core/trust_cache.h"

#include <algorithm>

#include "platform/trust/nss_database.h"

namespace zephrakon::core {
namespace {

// What the answer depends on: which databases there are, whether each can be changed, and each
// one's cert9.db.
std::string databases_stamp(const std::vector<BrowserDatabase>& databases)
{
    std::string stamp;
    for (const BrowserDatabase& database : databases) {
        stamp += platform::nss_database_stamp(database.folder).value_or(database.folder.string() + " none");
        stamp += platform::nss_database_writable(database.folder) ? " w\n" : " r\n";
    }
    return stamp;
}

std::vector<std::filesystem::path> present_folders(const std::vector<BrowserDatabase>& databases)
{
    std::vector<std::filesystem::path> folders;
    for (const BrowserDatabase& database : databases)
        if (platform::nss_database_exists(database.folder))
            folders.push_back(database.folder);
    return folders;
}

}  // namespace

TrustState TrustCache::ca_is_trusted(std::span<const std::uint8_t> der)
{
    std::vector<BrowserDatabase> databases = user_browser_databases();
    std::string stamp = databases_stamp(databases);
    std::lock_guard guard(lock_);
    const bool same_der = std::equal(der.begin(), der.end(), der_.begin(), der_.end());
    if (stamp_ == stamp && same_der)
        return answer_;
    std::vector<BrowserDatabase> fresh;
    for (const BrowserDatabase& database : databases) {
        // Before the first answer seen_ is empty, so every existing database counts as fresh.
        const bool seen = seen_ && std::find(seen_->begin(), seen_->end(), database.folder) != seen_->end();
        if (!seen && platform::nss_database_exists(database.folder))
            fresh.push_back(database);
    }
    if (!fresh.empty()) {
        extend_trust(der, fresh);
        // extend_trust may have changed the databases. Keeping the earlier stamp would make the
        // next call look everything up again.
        databases = user_browser_databases();
        stamp = databases_stamp(databases);
    }
    // The stamp is older than this lookup, so a change in between shows as a different stamp at
    // the next call.
    answer_ = core::ca_is_trusted(der, databases);
    der_.assign(der.begin(), der.end());
    stamp_ = stamp;
    seen_ = present_folders(databases);
    return answer_;
}

}  // namespace zephrakon::core
