#pragma once

#include <string>

// The version of the window toolkit the program runs on, as the loaded library reports it.
namespace zephrakon::platform {

// GTK's "major.minor.micro" of the library loaded now (not the headers built against).
[[nodiscard]] std::string toolkit_version();

}  // namespace zephrakon::platform
