/*
 * Checks, adds and removes the local authority across the user's browser databases. Each public
 * operation fetches the database list anew and asks nss_contains about each database before
 * deciding what to do there. Adding, whether by trust_ca or extend_trust, first requires the
 * certificate facts to pass facts_are_local_ca. A failure in one database doesn't stop the work on
 * the others; it is collected, skipped or ignored, depending on the operation.
 */
#include "core/trust/root_store.h"

#include <algorithm>

#include "platform/crypto/certificate_facts.h"
#include "platform/trust/nss_database.h"

namespace zephrakon::core {
namespace {

constexpr std::string_view ServerAuthentication = "1.3.6.1.5.5.7.3.1";
// The nickname for a certificate without a common name, and also the prefix local_ca_nicknames
// looks for. Changing it would hide entries stored under the old text from that search.
constexpr std::string_view DefaultNickname = "Zephrakon local CA";

bool facts_are_local_ca(const platform::CertificateFacts& facts)
{
    // The order matters: a missing purpose list fails before it is dereferenced, and the size test
    // keeps front() away from an empty list.
    return facts.has_name_constraints && facts.name_constraints_critical && facts.key_purposes &&
        facts.key_purposes->size() == 1 && facts.key_purposes->front() == ServerAuthentication;
}

}  // namespace

std::string_view trust_state_text(TrustState state)
{
    switch (state) {
    case TrustState::trusted:
        return "yes";
    case TrustState::not_trusted:
        return "no";
    case TrustState::unsupported:
        break;
    }
    return "unsupported";
}

bool is_local_ca(std::span<const std::uint8_t> der)
{
    auto facts = platform::read_certificate_facts(der);
    return facts && facts_are_local_ca(*facts);
}

std::string cert_error_text(std::string_view step, std::string_view reason)
{
    return std::string(step) + " failed (" + std::string(reason) + ")";
}

TrustState ca_is_trusted(std::span<const std::uint8_t> der)
{
    return ca_is_trusted(der, user_browser_databases());
}

// Finding the certificate once isn't enough to stop, since a later database can still overturn the
// answer. Found in Chromium but absent from a writable Firefox profile gives not_trusted; with
// that profile read-only the answer is trusted.
TrustState ca_is_trusted(std::span<const std::uint8_t> der, const std::vector<BrowserDatabase>& databases)
{
    if (!platform::read_certificate_facts(der))
        return TrustState::not_trusted;
    bool somewhere = false;
    for (const BrowserDatabase& database : databases) {
        // The list may name a Chromium folder that holds no database, which must not count as one
        // lacking the certificate.
        if (!platform::nss_database_exists(database.folder))
            continue;
        const auto lookup = platform::nss_contains(database.folder, der);
        // A failed lookup counts neither for nor against trust.
        if (!lookup)
            continue;
        switch (*lookup) {
        case platform::NssLookup::found:
            somewhere = true;
            break;
        // A copy that is present without trust weighs the same as no copy.
        case platform::NssLookup::untrusted:
        case platform::NssLookup::absent:
            if (platform::nss_database_writable(database.folder))
                return TrustState::not_trusted;
            break;
        }
    }
    return somewhere ? TrustState::trusted : TrustState::not_trusted;
}

bool user_said_no(const base::Refusal& refusal)
{
    return refusal.cause == std::errc::operation_canceled;
}

base::Result<TrustReport> trust_ca(std::span<const std::uint8_t> der)
{
    TrustReport report;
    auto facts = platform::read_certificate_facts(der);
    if (!facts || !facts_are_local_ca(*facts))
        return base::failed("this isn't a Zephrakon certificate authority limited to localhost, so it won't be added");
    const std::vector<BrowserDatabase> databases = user_browser_databases();
    if (databases.empty())
        return base::failed(cert_error_text("opening your certificate store", "HOME isn't set"));
    // The view can point into facts, so facts has to outlive the loop that uses the nickname.
    std::string_view nickname = facts->common_name.empty() ? DefaultNickname : std::string_view(facts->common_name);
    std::string first_error;
    for (const BrowserDatabase& database : databases) {
        const auto lookup = platform::nss_contains(database.folder, der);
        std::string_view step = "opening your certificate store";
        std::string reason = lookup ? std::string() : lookup.error();
        // The step text moves on once the lookup has worked, so the error names the stage that
        // failed. Both an absent and an untrusted certificate go on to nss_add.
        if (lookup) {
            step = "adding the certificate";
            if (*lookup == platform::NssLookup::found) {
                report.reached.push_back(database);
                continue;
            }
            const auto added = platform::nss_add(database.folder, der, nickname);
            if (added) {
                report.reached.push_back(database);
                continue;
            }
            reason = added.error();
        }
        if (first_error.empty())
            first_error = cert_error_text(step, reason);
        report.failures.push_back(database_label(database) + ": " + reason);
    }
    // One success is enough, and the failures then travel in the report. The list wasn't empty, so
    // when nothing was reached each database has failed and first_error is set.
    if (report.reached.empty())
        return base::failed(first_error);
    return report;
}

void extend_trust(std::span<const std::uint8_t> der, const std::vector<BrowserDatabase>& targets)
{
    auto facts = platform::read_certificate_facts(der);
    if (targets.empty() || !facts || !facts_are_local_ca(*facts))
        return;
    // Candidates are gathered first and changed only after the loop, because the proof that the
    // user trusts the authority may sit in the last database. Adding at once could put it into a
    // browser although no database trusts it.
    std::vector<BrowserDatabase> lacking;
    bool somewhere = false;
    for (const BrowserDatabase& database : user_browser_databases()) {
        const auto lookup = platform::nss_contains(database.folder, der);
        somewhere = somewhere || (lookup && *lookup == platform::NssLookup::found);
        auto target = [&](const BrowserDatabase& wanted) { return wanted.folder == database.folder; };
        // Being a target isn't enough: the lookup must have worked and the database must exist. An
        // untrusted copy counts as lacking here too.
        if (lookup && *lookup != platform::NssLookup::found && platform::nss_database_exists(database.folder) &&
            std::any_of(targets.begin(), targets.end(), target))
            lacking.push_back(database);
    }
    if (!somewhere)
        return;
    std::string_view nickname = facts->common_name.empty() ? DefaultNickname : std::string_view(facts->common_name);
    for (const BrowserDatabase& database : lacking) {
        (void)platform::nss_add(database.folder, der, nickname);
    }
}

base::Result<void> untrust_ca(std::span<const std::uint8_t> der)
{
    if (!platform::read_certificate_facts(der))
        return base::failed(cert_error_text("opening your certificate store", "the bytes are not a certificate"));
    const std::vector<BrowserDatabase> databases = user_browser_databases();
    if (databases.empty())
        return base::failed(cert_error_text("opening your certificate store", "HOME isn't set"));
    std::vector<std::string> failures;
    for (const BrowserDatabase& database : databases) {
        const auto lookup = platform::nss_contains(database.folder, der);
        // Only absent means there is nothing to do; a copy without trust is removed as well.
        if (lookup && *lookup == platform::NssLookup::absent)
            continue;
        if (!lookup) {
            failures.push_back(
                cert_error_text("opening your certificate store", database_label(database) + ": " + lookup.error()));
            continue;
        }
        // A failed removal is noted and the loop goes on, so one locked profile doesn't keep the
        // certificate in the others.
        if (const auto removed = platform::nss_remove(database.folder, der); !removed)
            failures.push_back(
                cert_error_text("removing the certificate", database_label(database) + ": " + removed.error()));
    }
    if (failures.empty())
        return base::succeeded();
    std::string error;
    for (const std::string& failure : failures)
        error += (error.empty() ? "" : "; ") + failure;
    return base::failed(std::move(error));
}

std::vector<AuthorityNickname> local_ca_nicknames()
{
    std::vector<AuthorityNickname> found;
    for (const BrowserDatabase& database : user_browser_databases()) {
        const auto nicknames = platform::nss_nicknames(database.folder);
        // A database whose nicknames can't be read is passed over, so an empty result doesn't
        // prove that no such entry exists.
        if (!nicknames)
            continue;
        for (const std::string& nickname : *nicknames)
            if (nickname.starts_with(DefaultNickname))
                found.push_back({database.folder, nickname});
    }
    return found;
}

}  // namespace zephrakon::core
