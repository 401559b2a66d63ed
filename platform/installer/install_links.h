#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "base/result/result.h"

// The install's small changes outside the install folder, each undoable: a symbolic link put in
// place atomically and a text file written atomically, each answering how to put back what was
// there before.
namespace zephrakon::platform {

using UndoStep = std::function<void()>;

// Points `link` at `target`, replacing a link there (never a file or folder: that is refused as
// "<link> is in the way"). The undo puts the old link back, or removes the new one.
[[nodiscard]] base::Result<UndoStep> place_link(const std::filesystem::path& link, const std::filesystem::path& target);

// Writes `text` to `file` (0644), replacing a regular file there. The undo writes the old text back,
// or removes the new file.
[[nodiscard]] base::Result<UndoStep> place_text_file(const std::filesystem::path& file, const std::string& text);

// Writes `text` to `file` through a temporary beside it and a rename. Refused with "<file>:
// <reason>" (the errno as cause).
[[nodiscard]] base::Result<void> write_file_atomically(const std::filesystem::path& file, const std::string& text,
                                                       unsigned mode);

}  // namespace zephrakon::platform
