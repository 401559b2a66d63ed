#include "service/requests/php_requests.h"

#include "core/encodings/text_paths.h"
#include "core/protocol/params.h"
#include "core/protocol/php_keys.h"
#include "core/protocol/reply.h"
#include "service/projects/project_service.h"
#include "service/requests/no_data_folder.h"
#include "service/service.h"

namespace zephrakon::service {
using namespace core;

namespace {

using nlohmann::json;
namespace keys = protocol::php_keys;

std::string refusal_reply(const protocol::Request& request, const ServiceRefusal& refusal)
{
    return protocol::error_reply(request.id, refusal.code, refusal.message);
}

std::string path_reply(const protocol::Request& request, const std::filesystem::path& path)
{
    return protocol::result_reply(request.id, json{{std::string(keys::kPath), path_to_utf8(path)}});
}

}  // namespace

std::string php_request(Service& service, const protocol::Request& request)
{
    if (!service.projects)
        return no_data_folder_reply(request, kKeepsSettings);
    ProjectService& projects = *service.projects;
    const std::string series = protocol::string_param(request.params, keys::kSeries);
    ServiceRefusal refusal;
    if (request.method == "php.final_ini") {
        const auto file = projects.final_php_ini(series, refusal);
        return file ? path_reply(request, *file) : refusal_reply(request, refusal);
    }
    if (request.method == "php.custom_ini") {
        const auto file = projects.php_custom_ini_for_edit(series, refusal);
        return file ? path_reply(request, *file) : refusal_reply(request, refusal);
    }
    if (request.method == "php.get") {
        const auto view = projects.php_settings_get(series, refusal);
        return view ? protocol::result_reply(request.id, *view) : refusal_reply(request, refusal);
    }
    const auto view = projects.php_settings_set(series, protocol::member_or_null(request.params, keys::kExtensions),
                                                protocol::member_or_null(request.params, keys::kIni), refusal);
    if (!view)
        return refusal_reply(request, refusal);
    if (service.web_reload)
        (void)service.web_reload();
    return protocol::result_reply(request.id, *view);
}

}  // namespace zephrakon::service
