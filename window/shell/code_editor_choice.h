#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// The user's choice of code editor as window.json keeps it. Finding which editors are installed
// is not here.
namespace zephrakon::window {

enum class CodeEditorKind : std::uint8_t { automatic = 0, known = 1, program = 2 };

struct CodeEditorChoice {
    CodeEditorKind kind = CodeEditorKind::automatic;
    std::uint8_t editor_index = 0;  // a row of the known editors; used by `known`
    std::string program_path;       // UTF-8; used by `program`

    friend bool operator==(const CodeEditorChoice&, const CodeEditorChoice&) = default;
};

// "vscode", "cursor", "vscodium", "sublime", "phpstorm"; the first for an index not in the table.
[[nodiscard]] std::string_view editor_id_by_index(std::uint8_t index);

// A known editor's id; {"path": path} for a program with a path; else "auto".
[[nodiscard]] nlohmann::json code_editor_json(const CodeEditorChoice& choice);

// A known id (exact, case-sensitive) or an object with a non-empty "path" text; every other value
// is the automatic choice.
[[nodiscard]] CodeEditorChoice parse_code_editor_json(const nlohmann::json& value);

}  // namespace zephrakon::window
