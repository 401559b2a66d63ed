#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "window/shell/code_editor_choice.h"

// Which of the known code editors are installed for this user, found from their desktop entries
// and their programs on the PATH, and which program the user's choice starts.
namespace zephrakon::window {

struct DetectedEditor {
    std::uint8_t index = 0;  // a row of the known editors
    std::filesystem::path program;
    friend bool operator==(const DetectedEditor&, const DetectedEditor&) = default;
};

struct EditorLaunch {
    std::string name;  // shown in "Open in {0}"
    std::filesystem::path program;
    friend bool operator==(const EditorLaunch&, const EditorLaunch&) = default;
};

// Where to look: the PATH's folders and the desktop's applications folders, in order.
struct EditorSearch {
    std::vector<std::filesystem::path> program_folders;
    std::vector<std::filesystem::path> application_folders;
};

// PATH (and JetBrains Toolbox's scripts folder), then $XDG_DATA_HOME and $XDG_DATA_DIRS.
[[nodiscard]] EditorSearch editor_search_from_environment();

// "VS Code", "Cursor", "VSCodium", "Sublime Text", "PhpStorm"; the first for an unknown index.
[[nodiscard]] std::string_view editor_name_by_index(std::uint8_t index);

// At most one editor per index, sorted by index.
[[nodiscard]] std::vector<DetectedEditor> detect_editors(const EditorSearch& search);

// Automatic: the first detected by index; known: that one when detected; a program: its path.
[[nodiscard]] std::optional<EditorLaunch> resolve_code_editor(const CodeEditorChoice& choice,
                                                              const std::vector<DetectedEditor>& detected);
// As resolve_code_editor, keeping a chosen program only when it is an absolute path to an
// executable file.
[[nodiscard]] std::optional<EditorLaunch> find_usable_code_editor(const CodeEditorChoice& choice,
                                                                  const std::vector<DetectedEditor>& detected);

// The file name of the path, without a trailing ".exe".
[[nodiscard]] std::string editor_name_from_path(std::string_view path);

}  // namespace zephrakon::window
