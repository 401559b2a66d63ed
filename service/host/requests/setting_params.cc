/*
 * Checks one text setting of a request and records it in the caller's map of changes, with faults
 * answered as `bad_params`. The map is written on success alone, so a refused member adds no
 * entry.
 */
#include "service/host/requests/setting_params.h"

#include "core/protocol/registry_codes.h"
#include "service/host/refusals.h"

namespace zephrakon::service {
using namespace core;

base::Refusal bad_setting(std::string message)
{
    return base::refused(protocol::codes::BadParams, std::move(message));
}

base::Result<void> read_text_setting(const std::string& name, const nlohmann::json& value, SettingCheck check_name,
                                     SettingCheck check_value,
                                     std::map<std::string, std::optional<std::string>>& changes)
{
    if (const auto message = check_name(name))
        return bad_setting(*message);
    // An entry without a value asks for the default, which is not the same as having no entry;
    // check_value isn't called for it.
    if (value.is_null()) {
        changes[name] = std::nullopt;
        return base::succeeded();
    }
    if (!value.is_string())
        return bad_setting(name + " is text, or null for the default");
    const std::string& text = value.get_ref<const std::string&>();
    if (const auto message = check_value(text))
        return bad_setting(name + ": " + *message);
    changes[name] = text;
    return base::succeeded();
}

}  // namespace zephrakon::service
