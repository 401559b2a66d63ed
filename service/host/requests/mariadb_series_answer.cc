/*
 * Writes one MariaDB series view as a JSON object under the protocol's keys, taking every value
 * from the view as it stands.
 */
#include "service/host/requests/mariadb_series_answer.h"

#include "core/encodings/text_paths.h"
#include "core/protocol/keys.h"
#include "service/host/requests/json_or_null.h"

namespace zephrakon::service {
using namespace core;

nlohmann::json mariadb_series_json(const MariadbSeriesView& view)
{
    namespace keys = protocol::keys;
    nlohmann::json answer = nlohmann::json::object();
    answer[keys::Series] = view.series;
    // A missing version or port still gives a member, with null; the conditional members further
    // down are left out instead.
    answer[keys::Version] = json_or_null(view.version);
    answer[keys::Port] = json_or_null(view.port);
    answer[keys::KeepRunning] = view.keep_running;
    answer[keys::Ini] = view.ini;
    answer[keys::Changed] = view.changed;
    answer[keys::CustomIni] = path_to_utf8(view.custom_ini);
    answer[keys::CustomIniExists] = view.custom_ini_exists;
    if (!view.custom_problems.empty())
        answer[keys::CustomProblems] = view.custom_problems;
    answer[keys::CustomKeys] = view.custom_keys;
    answer[keys::UsedBy] = view.used_by;
    answer[keys::KeptBy] = view.kept_by;
    if (!view.problems.empty())
        answer[keys::Problems] = view.problems;
    // Tests whether there is a list, not whether it has entries: one that is present but empty is
    // still written.
    if (view.known_options)
        answer[keys::KnownOptions] = *view.known_options;
    return answer;
}

}  // namespace zephrakon::service
