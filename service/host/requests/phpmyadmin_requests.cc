/*
 * Answers a phpMyAdmin login with a URL, or with a refusal that says what stands in the way. The
 * handler turns phpMyAdmin's part of the web status into JSON, and the check either pulls the
 * address out of it or builds the refusal. The login URL is asked for only after that check has
 * passed, because it is built on the address the check hands back.
 */
#include "service/host/requests/phpmyadmin_requests.h"

#include "base/encodings/json_members.h"
#include "core/protocol/keys.h"
#include "core/protocol/params.h"
#include "core/protocol/php_codes.h"
#include "core/protocol/phpmyadmin_codes.h"
#include "service/database/phpmyadmin_service.h"
#include "service/host/refusals.h"
#include "service/host/requests/web_answers.h"
#include "service/host/service.h"

namespace zephrakon::service {
using namespace core;

namespace keys = protocol::keys;
using nlohmann::json;

// The tests run from the most basic obstacle to the vaguest: no site object, then a missing
// runtime, then a reported problem, then a request to try again. A null result is the only one
// that leaves a usable value in `address`.
std::optional<base::Refusal> phpmyadmin_not_served(const json& site, std::string& address)
{
    if (!site.is_object())
        return base::Refusal{std::string(protocol::codes::NotInstalled),
                             "phpMyAdmin isn't installed; download it in Settings → Runtimes"};
    address = base::text_or_empty(site, keys::Address);
    if (!address.empty())
        return std::nullopt;
    // Only the first missing name is reported. With missing = ["php"] the text reads "phpMyAdmin
    // needs PHP, which isn't installed: download PHP in Settings → Runtimes".
    const json* missing = base::array_member(site, keys::Missing);
    if (missing != nullptr && !missing->empty() && (*missing)[0].is_string()) {
        std::string name = (*missing)[0].get<std::string>();
        if (name == "php")
            name = "PHP";
        return base::Refusal{std::string(protocol::codes::NotServed),
                             "phpMyAdmin needs " + name + ", which isn't installed: download " + name +
                                 " in Settings → Runtimes"};
    }
    const std::string* problem = base::text_member(site, keys::Problem);
    return base::Refusal{
        std::string(protocol::codes::NotServed),
        "phpMyAdmin can't be opened: " +
            (problem != nullptr ? *problem : std::string("it isn't being served yet; try again in a few seconds"))};
}

std::optional<base::Refusal> phpmyadmin_login_request(Service& service, const json& params, json& result)
{
    // Without a web front this stays JSON null, which isn't an object, so the check refuses it as
    // not installed.
    const json site = service.web_sites ? web_site_json(service.web_sites->status().phpmyadmin) : json();
    std::string address;
    if (auto refused = phpmyadmin_not_served(site, address))
        return refused;
    const PhpMyAdminLoginRequest request{protocol::string_param(params, keys::Series),
                                         protocol::string_param(params, keys::Project),
                                         protocol::string_param(params, keys::Lang)};
    ZEPH_TRY(const auto url, phpmyadmin_login(*service.databases, *service.phpmyadmin, address, request));
    result = {{keys::Url, url}};
    return std::nullopt;
}

}  // namespace zephrakon::service
