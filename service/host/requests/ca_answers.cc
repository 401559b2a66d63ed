/*
 * Turns the certificate authority's description into JSON, with its DER bytes as Base64 and its
 * path as UTF-8. ca_status_json wraps ca_json for callers that hold a result which may be a
 * failure or have no authority.
 */
#include "service/host/requests/ca_answers.h"

#include "core/encodings/base64_hex.h"
#include "core/encodings/text_paths.h"
#include "core/protocol/keys.h"
#include "service/host/requests/json_or_null.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;

}  // namespace

nlohmann::json ca_json(const CaDescription& description)
{
    const CaRecord& ca = description.ca;
    nlohmann::json answer = {
        {keys::CommonName, ca.common_name},
        {keys::Fingerprint, ca.fingerprint},
        {keys::NotAfter, ca.not_after},
        {keys::ExpiresSoon, description.expires_soon},
        {keys::Path, path_to_utf8(ca.path)},
        {keys::Der, base64_encode(std::span<const std::uint8_t>(ca.der))},
        {keys::Trusted, description.trusted ? "yes" : "no"},
    };
    if (description.viewer)
        answer[keys::Viewer] = path_to_utf8(*description.viewer);
    return answer;
}

nlohmann::json ca_status_json(const base::Result<std::optional<CaDescription>>& status)
{
    // The failure is tested before `*status` is taken. The error becomes part of the answer, so a
    // caller can still send the rest of its own.
    if (!status)
        return {{keys::Error, status.error()}};
    return json_or_null(*status, [](const CaDescription& description) { return ca_json(description); });
}

}  // namespace zephrakon::service
