#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/result/result.h"

// What the settings requests share in reading their params.
namespace zephrakon::service {

// `bad_params` with the message: a setting given in a form or with a value it can't have.
[[nodiscard]] base::Refusal bad_setting(std::string message);

// A check of a setting's name or value: why it is refused, or none.
using SettingCheck = std::optional<std::string> (*)(std::string_view text);

// One member of an object of text settings: checked text, or null for the default, into
// `changes`. `bad_params` naming the setting (the name's check first, then the value's form and
// check).
[[nodiscard]] base::Result<void> read_text_setting(const std::string& name, const nlohmann::json& value,
                                                   SettingCheck check_name, SettingCheck check_value,
                                                   std::map<std::string, std::optional<std::string>>& changes);

}  // namespace zephrakon::service
