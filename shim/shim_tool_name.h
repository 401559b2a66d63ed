#pragma once

#include <filesystem>
#include <string>

namespace zephrakon::shim {

// The tool a shim stands for, from the path it was started by: the file name without the
// extension (the part from the last dot; a name whose only dot leads keeps it), lower-cased in
// the ASCII range. PIP.EXE gives pip.
[[nodiscard]] std::string shim_tool_name(const std::filesystem::path& called);

}  // namespace zephrakon::shim
