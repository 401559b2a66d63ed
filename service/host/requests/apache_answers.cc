/*
 * Turns the Apache settings view into the JSON object that both reading and changing the settings
 * answer with. Plain members are set whatever they hold, while lists of trouble are left out when
 * empty, so their presence alone tells the client that something is wrong.
 */
#include "service/host/requests/apache_answers.h"

#include "core/encodings/text_paths.h"
#include "core/protocol/keys.h"
#include "service/host/requests/json_or_null.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;

nlohmann::json module_json(const ApacheModuleView& module)
{
    nlohmann::json entry = {
        {keys::Name, module.name}, {keys::On, module.on}, {keys::Kind, apache_module_kind_name(module.kind)}};
    // Empty members are dropped: a module that needs nothing and that nothing needs comes out with
    // name, on and kind, plus why if it has one.
    if (!module.why.empty())
        entry[keys::Why] = module.why;
    if (!module.needs.empty())
        entry[keys::Needs] = module.needs;
    if (!module.needed_by.empty())
        entry[keys::NeededBy] = module.needed_by;
    return entry;
}

}  // namespace

nlohmann::json apache_settings_json(const ApacheSettingsView& view)
{
    nlohmann::json answer = nlohmann::json::object();
    answer[keys::Version] = json_or_null(view.version);
    answer[keys::Chosen] = json_or_null(view.chosen);
    answer[keys::Versions] = view.versions;
    // Set before the loop, so that a view without modules answers [] and not null.
    answer[keys::Modules] = nlohmann::json::array();
    for (const ApacheModuleView& module : view.modules)
        answer[keys::Modules].push_back(module_json(module));
    answer[keys::CustomConf] = path_to_utf8(view.custom_conf);
    answer[keys::UsedBy] = view.used_by;
    answer[keys::Running] = view.running;
    answer[keys::CustomConfExists] = view.custom_conf_exists;
    if (!view.custom_problems.empty())
        answer[keys::CustomProblems] = view.custom_problems;
    if (!view.refused.empty())
        answer[keys::Refused] = view.refused;
    if (!view.problems.empty())
        answer[keys::Problems] = view.problems;
    if (view.restarting)
        answer[keys::Restarting] = *view.restarting;
    return answer;
}

}  // namespace zephrakon::service
