/*
 * Finds the installed editors and settles which program a choice starts. detect_editors walks the
 * table of known editors, trying desktop entries and then commands, and its list is what
 * resolve_code_editor picks from. find_usable_code_editor adds a check on the disk for a path the
 * user chose. An editor's row number is its identity throughout, so the rows must keep the order
 * of the ids in code_editor_choice.cc.
 */
#include "window/shell/code_editor_detection.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include "core/desktop/desktop_entries.h"
#include "core/encodings/ascii_text.h"
#include "core/runtimes/runtime_layout.h"

namespace zephrakon::window {

namespace fs = std::filesystem;

namespace {

struct KnownEditor {
    std::string_view name;
    std::vector<std::string_view> commands;         // program names on the PATH
    std::vector<std::string_view> desktop_entries;  // file names in the applications folders
};

// Built on the first call and kept for the life of the program, so the views that
// editor_name_by_index returns stay valid. The order of the rows also decides which editor the
// automatic choice prefers.
const std::array<KnownEditor, 5>& known_editors()
{
    static const std::array<KnownEditor, 5> editors = {{
        {"VS Code", {"code"}, {"code.desktop", "visual-studio-code.desktop"}},
        {"Cursor", {"cursor"}, {"cursor.desktop"}},
        {"VSCodium", {"codium"}, {"codium.desktop", "vscodium.desktop"}},
        {"Sublime Text", {"subl", "sublime_text"}, {"sublime_text.desktop"}},
        {"PhpStorm", {"phpstorm", "phpstorm.sh"}, {"jetbrains-phpstorm.desktop", "phpstorm.desktop"}},
    }};
    return editors;
}

// Tries the entry in each applications folder in turn. A file that can't be opened, names no
// program or names one that isn't there doesn't end the search, so a stale entry in one folder
// can't hide a good one in a later folder.
std::optional<fs::path> from_desktop_entry(const EditorSearch& search, std::string_view file_name)
{
    for (const auto& folder : search.application_folders) {
        std::ifstream file(folder / file_name);
        if (!file)
            continue;
        std::stringstream text;
        text << file.rdbuf();
        auto program = core::desktop_entry_program(text.str());
        if (program.empty())
            continue;
        if (program.front() == '/') {
            if (core::runtime_layout::is_executable_file_path(program))
                return fs::path(program);
            continue;
        }
        // A bare name such as "code" is looked up in the program folders; a relative path with a
        // slash in it is passed over.
        if (program.find('/') == std::string::npos) {
            if (auto found = core::find_program(search.program_folders, program))
                return found;
        }
    }
    return std::nullopt;
}

}  // namespace

EditorSearch editor_search_from_environment()
{
    core::ProgramSearch found = core::program_search_from_environment();
    EditorSearch search{std::move(found.program_folders), std::move(found.application_folders)};
    // Added after the folders of PATH, so a program found there comes first.
    if (auto data_home = core::user_data_home())
        search.program_folders.push_back(*data_home / "JetBrains/Toolbox/scripts");
    return search;
}

std::string_view editor_name_by_index(std::uint8_t index)
{
    const auto& editors = known_editors();
    return index < editors.size() ? editors[index].name : editors[0].name;
}

std::vector<DetectedEditor> detect_editors(const EditorSearch& search)
{
    std::vector<DetectedEditor> detected;
    const auto& editors = known_editors();
    for (std::uint8_t index = 0; index < editors.size(); ++index) {
        std::optional<fs::path> program;
        // The first entry that gives a program wins, and the commands below are tried only when no
        // entry did.
        for (auto entry : editors[index].desktop_entries) {
            if ((program = from_desktop_entry(search, entry)))
                break;
        }
        for (auto command : editors[index].commands) {
            if (program)
                break;
            program = core::find_program(search.program_folders, command);
        }
        if (program)
            detected.push_back({index, *program});
    }
    return detected;
}

std::string editor_name_from_path(std::string_view path)
{
    auto cut = path.find_last_of("/\\");
    auto name = cut == std::string_view::npos ? path : path.substr(cut + 1);
    // The size check keeps a file named just ".exe" from becoming an empty name.
    // "C:\Tools\Edit.EXE" gives "Edit", as both kinds of slash end a folder and case is ignored.
    if (name.size() >= 5 && core::ascii_lower(name.substr(name.size() - 4)) == ".exe")
        name.remove_suffix(4);
    return std::string(name);
}

std::optional<EditorLaunch> resolve_code_editor(const CodeEditorChoice& choice,
                                                const std::vector<DetectedEditor>& detected)
{
    // Entries with an empty program are passed over as if the editor weren't detected.
    auto by_index = [&detected](std::uint8_t index) -> std::optional<EditorLaunch> {
        for (const auto& editor : detected) {
            if (editor.index == index && !editor.program.empty())
                return EditorLaunch{std::string(editor_name_by_index(index)), editor.program};
        }
        return std::nullopt;
    };
    switch (choice.kind) {
    case CodeEditorKind::automatic:
        // Goes by index and not by the list's order, so the result is the same however `detected`
        // is sorted.
        for (std::uint8_t index = 0; index < known_editors().size(); ++index) {
            if (auto launch = by_index(index))
                return launch;
        }
        return std::nullopt;
    case CodeEditorKind::known:
        // A known editor that isn't detected gives nothing; another one is not started in its
        // place.
        return by_index(choice.editor_index);
    case CodeEditorKind::program:
        // A path that ends in a slash has no file name to show or start. The disk isn't looked at
        // here.
        if (choice.program_path.empty() || choice.program_path.back() == '/')
            return std::nullopt;
        return EditorLaunch{editor_name_from_path(choice.program_path), fs::path(choice.program_path)};
    }
    return std::nullopt;
}

std::optional<EditorLaunch> find_usable_code_editor(const CodeEditorChoice& choice,
                                                    const std::vector<DetectedEditor>& detected)
{
    auto launch = resolve_code_editor(choice, detected);
    // Only a path from the user's choice is checked; a detected editor's program is taken as it
    // was found.
    if (launch && choice.kind == CodeEditorKind::program &&
        (!launch->program.is_absolute() || !core::runtime_layout::is_executable_file_path(launch->program)))
        return std::nullopt;
    return launch;
}

}  // namespace zephrakon::window
