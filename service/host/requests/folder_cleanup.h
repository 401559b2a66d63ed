#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "core/cleanup/clean_records.h"
#include "core/settings/app_config.h"

// The folders requests' side of the clean-up: which folders it keeps out of, and its replies.
namespace zephrakon::service {

// The context of one clean-up request: every registered project's folder ("project:<name>"), the
// projects folder in use ("projects") and the www folder ("www"; when the shared settings can't
// be read, both their raw folder and the default one); now is taken here.
[[nodiscard]] core::CleanContext clean_context(const core::AppConfig& settings);

// {"what", "freed", "done", "skipped", "skipped_items": [{"path", "why": the reason code,
// "reason": its sentence, "inside" when not empty}]}.
[[nodiscard]] nlohmann::json clean_result_json(std::string_view what, const core::CleanResult& result);

}  // namespace zephrakon::service
