#include "service/host/requests/setting_params.h"

#include "core/protocol/registry_codes.h"
#include "service/host/refusals.h"

namespace zephrakon::service {
using namespace core;

Refusal bad_setting(std::string message)
{
    return refused(protocol::codes::BadParams, std::move(message));
}

bool read_text_setting(const std::string& name, const nlohmann::json& value, SettingCheck check_name,
                       SettingCheck check_value, std::map<std::string, std::optional<std::string>>& changes,
                       Refusal& refusal)
{
    if (const auto message = check_name(name)) {
        refusal = bad_setting(*message);
        return false;
    }
    if (value.is_null()) {
        changes[name] = std::nullopt;
        return true;
    }
    if (!value.is_string()) {
        refusal = bad_setting(name + " is text, or null for the default");
        return false;
    }
    const std::string& text = value.get_ref<const std::string&>();
    if (const auto message = check_value(text)) {
        refusal = bad_setting(name + ": " + *message);
        return false;
    }
    changes[name] = text;
    return true;
}

}  // namespace zephrakon::service
