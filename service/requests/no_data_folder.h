#pragma once

#include <string>
#include <string_view>

#include "core/protocol/request.h"

namespace zephrakon::service {
using namespace core;

// What a request family keeps in the data folder, for the refusal without one.
inline constexpr std::string_view kKeepsSettings = "its settings";
inline constexpr std::string_view kKeepsRuntimes = "runtimes";
inline constexpr std::string_view kKeepsCertificates = "certificates";
inline constexpr std::string_view kKeepsUpdate = "the update";

// The reply of a handler whose service exists only with a data folder, when there is none:
// `no_data_folder` "Zephrakon can't find a folder to keep <what> in (XDG_DATA_HOME or HOME)".
[[nodiscard]] std::string no_data_folder_reply(const protocol::Request& request, std::string_view what);

}  // namespace zephrakon::service
