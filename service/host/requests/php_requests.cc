/*
 * Answers the requests about one PHP series, which each handler takes from the params. Viewing and
 * changing both end in php_series_json, so a client reads the same description after either; the
 * two ini requests share path_result and answer a file's path. A change goes through
 * set_php_series with the whole service instead of straight to the settings service. The handlers
 * use service.php_settings without a null check, and their rows in the method table name it as a
 * need.
 */
#include "service/host/requests/php_requests.h"

#include "core/encodings/text_paths.h"
#include "core/protocol/keys.h"
#include "core/protocol/params.h"
#include "service/host/project_changes.h"
#include "service/host/refusals.h"
#include "service/host/requests/json_or_null.h"
#include "service/host/requests/php_change_params.h"
#include "service/host/service.h"
#include "service/projects/php_settings_service.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;

std::string series_of(const nlohmann::json& params)
{
    return protocol::string_param(params, keys::Series);
}

nlohmann::json extension_json(const PhpExtensionEntry& extension)
{
    nlohmann::json entry = {{keys::Name, extension.name}, {keys::On, extension.on}, {keys::Base, extension.base}};
    // Written only when true, so a reader has to take an absent member as false.
    if (extension.missing)
        entry[keys::Missing] = true;
    return entry;
}

}  // namespace

nlohmann::json php_series_json(const PhpSeriesView& view)
{
    nlohmann::json answer = nlohmann::json::object();
    answer[keys::Series] = view.series;
    answer[keys::Version] = json_or_null(view.version);
    // True exactly when the version written above is null.
    answer[keys::ExtensionsFixed] = !view.version;
    nlohmann::json extensions = nlohmann::json::array();
    for (const PhpExtensionEntry& extension : view.extensions)
        extensions.push_back(extension_json(extension));
    answer[keys::Extensions] = std::move(extensions);
    answer[keys::Ini] = view.ini;
    answer[keys::Changed] = view.changed;
    answer[keys::CustomIni] = path_to_utf8(view.custom_ini);
    answer[keys::CustomIniExists] = view.custom_ini_exists;
    answer[keys::UsedBy] = view.used_by;
    if (!view.problems.empty())
        answer[keys::Problems] = view.problems;
    // An empty list that is present is still written, unlike empty problems, which are left out.
    if (view.known_ini)
        answer[keys::KnownIni] = *view.known_ini;
    return answer;
}

namespace {

// {"path": <file>}, or the refusal that came instead of the file.
std::optional<base::Refusal> path_result(const base::Result<std::filesystem::path>& file, nlohmann::json& result)
{
    if (!file)
        return file.refusal();
    // The JSON library turns a null result into an object on this write, but throws if the result
    // already holds another type such as an array or text.
    result[std::string(keys::Path)] = path_to_utf8(*file);
    return std::nullopt;
}

}  // namespace

std::optional<base::Refusal> php_get_request(Service& service, const nlohmann::json& params, nlohmann::json& result)
{
    // A refusal returns from here, so the result is written only once there is a view.
    ZEPH_TRY(auto view, service.php_settings->view(series_of(params)));
    result = php_series_json(view);
    return std::nullopt;
}

std::optional<base::Refusal> php_set_request(Service& service, const nlohmann::json& params, nlohmann::json& result)
{
    const std::string series = series_of(params);
    // The series is refused before anything in the changes.
    ZEPH_TRY_VOID(PhpSettingsService::check_series(series));
    // The changes are read to the end before set_php_series is called, so one bad member means
    // that none of them is applied.
    ZEPH_TRY(auto changes, read_php_series_changes(params));
    ZEPH_TRY(auto view, set_php_series(service, series, changes));
    result = php_series_json(view);
    return std::nullopt;
}

std::optional<base::Refusal> php_custom_ini_request(Service& service, const nlohmann::json& params,
                                                    nlohmann::json& result)
{
    base::Refusal refusal;
    // The outcome is kept whole, refusal included, because path_result does the unpacking for both
    // ini requests.
    const auto file = service.php_settings->custom_ini_for_edit(series_of(params));
    return path_result(file, result);
}

std::optional<base::Refusal> php_final_ini_request(Service& service, const nlohmann::json& params,
                                                   nlohmann::json& result)
{
    base::Refusal refusal;
    const auto file = service.php_settings->final_php_ini(series_of(params));
    return path_result(file, result);
}

}  // namespace zephrakon::service
