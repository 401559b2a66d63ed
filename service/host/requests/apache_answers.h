#pragma once

#include <nlohmann/json.hpp>

#include "service/web/apache_settings_service.h"

// The Apache settings as apache.get and apache.set answer them.
namespace zephrakon::service {

// {version, chosen, versions, modules: [{name, on, kind, why, needs, needed_by}], custom_conf,
// custom_conf_exists, used_by, running}, with custom_problems, refused, problems and restarting
// when the view has them.
[[nodiscard]] nlohmann::json apache_settings_json(const ApacheSettingsView& view);

}  // namespace zephrakon::service
