#pragma once

#include <string_view>

namespace zephrakon::platform {

// True when fontconfig knows a font of exactly this family name.
[[nodiscard]] bool font_installed(std::string_view family);

}  // namespace zephrakon::platform
