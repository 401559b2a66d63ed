#include "core/trust/root_store.h"

#include "platform/crypto/certificate_facts.h"
#include "platform/trust/nss_database.h"

namespace zephrakon::core {
namespace {

constexpr std::string_view ServerAuthentication = "1.3.6.1.5.5.7.3.1";
constexpr std::string_view DefaultNickname = "Zephrakon local CA";

bool facts_are_local_ca(const platform::CertificateFacts& facts)
{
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
    if (!platform::read_certificate_facts(der))
        return TrustState::not_trusted;
    std::string ignored;
    return platform::nss_contains(der, ignored) == platform::NssLookup::found ? TrustState::trusted
                                                                               : TrustState::not_trusted;
}

bool trust_ca(std::span<const std::uint8_t> der, bool& said_no, std::string& error)
{
    said_no = false;
    auto facts = platform::read_certificate_facts(der);
    if (!facts || !facts_are_local_ca(*facts)) {
        error = "this isn't a Zephrakon certificate authority limited to localhost, so it won't be added";
        return false;
    }
    std::string reason;
    switch (platform::nss_contains(der, reason)) {
    case platform::NssLookup::found:
        return true;
    case platform::NssLookup::failed:
        error = cert_error_text("opening your certificate store", reason);
        return false;
    case platform::NssLookup::absent:
        break;
    }
    std::string_view nickname = facts->common_name.empty() ? DefaultNickname : std::string_view(facts->common_name);
    if (!platform::nss_add(der, nickname, reason)) {
        error = cert_error_text("adding the certificate", reason);
        return false;
    }
    return true;
}

bool untrust_ca(std::span<const std::uint8_t> der, bool& said_no, std::string& error)
{
    said_no = false;
    if (!platform::read_certificate_facts(der)) {
        error = cert_error_text("opening your certificate store", "the bytes are not a certificate");
        return false;
    }
    if (!platform::nss_database_folder()) {
        error = cert_error_text("opening your certificate store", "HOME isn't set");
        return false;
    }
    std::string reason;
    if (!platform::nss_remove(der, reason)) {
        error = cert_error_text("removing the certificate", reason);
        return false;
    }
    return true;
}

}  // namespace zephrakon::core
