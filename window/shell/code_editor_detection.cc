#include "window/shell/code_editor_detection.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include "core/encodings/ascii_text.h"
#include "core/environment_variable.h"

namespace zephrakon::window {

namespace fs = std::filesystem;

namespace {

struct KnownEditor {
    std::string_view name;
    std::vector<std::string_view> commands;         // program names on the PATH
    std::vector<std::string_view> desktop_entries;  // file names in the applications folders
};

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

bool executable_file(const fs::path& path)
{
    std::error_code failure;
    auto status = fs::status(path, failure);
    return !failure && fs::is_regular_file(status) && (status.permissions() & fs::perms::owner_exec) != fs::perms::none;
}

std::optional<fs::path> on_path(const EditorSearch& search, std::string_view name)
{
    for (const auto& folder : search.program_folders) {
        auto candidate = folder / name;
        if (executable_file(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::optional<fs::path> from_desktop_entry(const EditorSearch& search, std::string_view file_name)
{
    for (const auto& folder : search.application_folders) {
        std::ifstream file(folder / file_name);
        if (!file)
            continue;
        std::stringstream text;
        text << file.rdbuf();
        auto program = desktop_entry_program(text.str());
        if (program.empty())
            continue;
        if (program.front() == '/') {
            if (executable_file(program))
                return fs::path(program);
            continue;
        }
        if (program.find('/') == std::string::npos) {
            if (auto found = on_path(search, program))
                return found;
        }
    }
    return std::nullopt;
}

std::vector<fs::path> split_folders(const std::string& list)
{
    std::vector<fs::path> folders;
    std::size_t start = 0;
    while (start <= list.size()) {
        auto end = list.find(':', start);
        auto folder = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!folder.empty() && folder.front() == '/')
            folders.emplace_back(folder);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return folders;
}

}  // namespace

EditorSearch editor_search_from_environment()
{
    EditorSearch search;
    search.program_folders = split_folders(core::get_env_utf8("PATH").value_or("/usr/local/bin:/usr/bin:/bin"));
    auto home = core::get_env_utf8("HOME").value_or("");
    auto data_home = core::get_env_utf8("XDG_DATA_HOME").value_or("");
    if (data_home.empty() || data_home.front() != '/')
        data_home = home.empty() ? "" : home + "/.local/share";
    if (!data_home.empty()) {
        search.program_folders.push_back(fs::path(data_home) / "JetBrains/Toolbox/scripts");
        search.application_folders.push_back(fs::path(data_home) / "applications");
    }
    auto data_dirs = core::get_env_utf8("XDG_DATA_DIRS").value_or("");
    if (data_dirs.empty())
        data_dirs = "/usr/local/share:/usr/share";
    for (const auto& folder : split_folders(data_dirs))
        search.application_folders.push_back(folder / "applications");
    return search;
}

std::string_view editor_name_by_index(std::uint8_t index)
{
    const auto& editors = known_editors();
    return index < editors.size() ? editors[index].name : editors[0].name;
}

std::string desktop_entry_program(std::string_view entry)
{
    bool in_entry = false;
    std::size_t at = 0;
    while (at < entry.size()) {
        auto end = entry.find('\n', at);
        auto line = entry.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        at = end == std::string_view::npos ? entry.size() : end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.starts_with('[')) {
            in_entry = line == "[Desktop Entry]";
            continue;
        }
        if (!in_entry || !line.starts_with("Exec="))
            continue;
        auto command = line.substr(5);
        while (!command.empty() && command.front() == ' ')
            command.remove_prefix(1);
        if (command.starts_with('"')) {
            auto close = command.find('"', 1);
            return std::string(command.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        }
        return std::string(command.substr(0, command.find(' ')));
    }
    return {};
}

std::vector<DetectedEditor> detect_editors(const EditorSearch& search)
{
    std::vector<DetectedEditor> detected;
    const auto& editors = known_editors();
    for (std::uint8_t index = 0; index < editors.size(); ++index) {
        std::optional<fs::path> program;
        for (auto entry : editors[index].desktop_entries) {
            if ((program = from_desktop_entry(search, entry)))
                break;
        }
        for (auto command : editors[index].commands) {
            if (program)
                break;
            program = on_path(search, command);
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
    if (name.size() >= 5 && core::ascii_lower(name.substr(name.size() - 4)) == ".exe")
        name.remove_suffix(4);
    return std::string(name);
}

std::optional<EditorLaunch> resolve_code_editor(const CodeEditorChoice& choice,
                                                const std::vector<DetectedEditor>& detected)
{
    auto by_index = [&detected](std::uint8_t index) -> std::optional<EditorLaunch> {
        for (const auto& editor : detected) {
            if (editor.index == index && !editor.program.empty())
                return EditorLaunch{std::string(editor_name_by_index(index)), editor.program};
        }
        return std::nullopt;
    };
    switch (choice.kind) {
    case CodeEditorKind::automatic:
        for (std::uint8_t index = 0; index < known_editors().size(); ++index) {
            if (auto launch = by_index(index))
                return launch;
        }
        return std::nullopt;
    case CodeEditorKind::known:
        return by_index(choice.editor_index);
    case CodeEditorKind::program:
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
    if (launch && choice.kind == CodeEditorKind::program &&
        (!launch->program.is_absolute() || !executable_file(launch->program)))
        return std::nullopt;
    return launch;
}

}  // namespace zephrakon::window
