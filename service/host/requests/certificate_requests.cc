/*
 * Answers the requests about the local certificate authority: reading it, making sure it exists
 * and removing it. Status and ensure_ca get a record from `service.certificates`, describe it with
 * ca_description and answer it in the same JSON form under "ca".
 */
#include "service/host/requests/certificate_requests.h"

#include "core/protocol/certificate_codes.h"
#include "core/protocol/keys.h"
#include "service/host/project_changes.h"
#include "service/host/refusals.h"
#include "service/host/requests/ca_answers.h"
#include "service/host/requests/json_or_null.h"
#include "service/host/service.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;

}  // namespace

std::optional<base::Refusal> certs_status_request(Service& service, const nlohmann::json&, nlohmann::json& result)
{
    const base::Result<std::optional<CaRecord>> ca = service.certificates->load_ca();
    if (!ca)
        return base::refused(protocol::codes::CaDamaged, ca.error());
    // Having no authority is a normal answer, null, and not a refusal. Status only loads and
    // doesn't call ensure_ca, so asking for it creates nothing.
    result[keys::Ca] = json_or_null(
        *ca, [&](const CaRecord& record) { return ca_json(ca_description(record, *service.certificates)); });
    return std::nullopt;
}

std::optional<base::Refusal> certs_ensure_ca_request(Service& service, const nlohmann::json&, nlohmann::json& result)
{
    const base::Result<CaRecord> ca = service.certificates->ensure_ca();
    if (!ca)
        return base::refused(protocol::codes::CaFailed, ca.error());
    result[keys::Ca] = ca_json(ca_description(*ca, *service.certificates));
    return std::nullopt;
}

std::optional<base::Refusal> certs_remove_request(Service& service, const nlohmann::json&, nlohmann::json&)
{
    // A refusal is passed on as it is; on success `result` is left untouched.
    ZEPH_TRY_VOID(remove_certificate_authority(service));
    return std::nullopt;
}

}  // namespace zephrakon::service
