#pragma once

#include <string>
#include <string_view>

#include "base/result/result.h"

// The refusals that handlers give themselves, before or instead of asking a service.
namespace zephrakon::service {

// What a request family keeps in the data folder, for the refusal without one.
inline constexpr std::string_view KeepsSettings = "its settings";
inline constexpr std::string_view KeepsRuntimes = "runtimes";
inline constexpr std::string_view KeepsCertificates = "certificates";
inline constexpr std::string_view KeepsUpdate = "the update";

// The refusal of a handler whose service exists only with a data folder, when there is none:
// `no_data_folder` "Zephrakon can't find a folder to keep <what> in (XDG_DATA_HOME or HOME)".
[[nodiscard]] base::Refusal no_data_folder(std::string_view what);

}  // namespace zephrakon::service
