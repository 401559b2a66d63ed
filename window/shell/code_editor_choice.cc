/*
 * Turns the editor choice into its JSON value and back, with EditorIds as the table that links an
 * id to editor_index. Values that can't be used fall back to the automatic choice when read, and
 * to "auto" or the first id when written.
 */
#include "window/shell/code_editor_choice.h"

#include <array>

#include "base/encodings/json_members.h"

namespace zephrakon::window {
namespace {

// The order is what window.json stores as the index.
constexpr std::array<std::string_view, 5> EditorIds{"vscode", "cursor", "vscodium", "sublime", "phpstorm"};

}  // namespace

std::string_view editor_id_by_index(std::uint8_t index)
{
    return index < EditorIds.size() ? EditorIds[index] : EditorIds[0];
}

nlohmann::json code_editor_json(const CodeEditorChoice& choice)
{
    // An index outside the table is written as "vscode", so such a choice reads back with index 0.
    if (choice.kind == CodeEditorKind::known)
        return std::string(editor_id_by_index(choice.editor_index));
    if (choice.kind == CodeEditorKind::program && !choice.program_path.empty())
        return nlohmann::json{{"path", choice.program_path}};
    return "auto";
}

CodeEditorChoice parse_code_editor_json(const nlohmann::json& value)
{
    // Starts as automatic, so "auto", an unknown id, an empty path and a value of another type
    // need no branch of their own.
    CodeEditorChoice choice;
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        for (std::size_t index = 0; index < EditorIds.size(); ++index) {
            if (text == EditorIds[index]) {
                choice.kind = CodeEditorKind::known;
                choice.editor_index = static_cast<std::uint8_t>(index);
            }
        }
    } else if (value.is_object()) {
        const std::string* path = base::text_member(value, "path");
        if (path != nullptr && !path->empty()) {
            choice.kind = CodeEditorKind::program;
            choice.program_path = *path;
        }
    }
    return choice;
}

}  // namespace zephrakon::window
