/*
 * Loads and saves the window's settings as one JSON object in the data folder. Loading always
 * yields settings: defaults for a missing file, and defaults with the damaged mark for one that
 * can't be read as an object. Saving looks at the file first: an intact one has its unknown keys
 * carried over, a damaged one is moved to a ".bad" name before a new one takes its place. The
 * prefs functions wrap both for callers whose data folder may be absent.
 */
#include "window/shell/window_settings.h"

#include <system_error>

#include "base/encodings/json_members.h"
#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/settings/data_folder.h"
#include "platform/fs/files.h"

namespace zephrakon::window {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Renaming a key makes stored values read as their defaults, while the old key lives on in the
// file as an unknown one.
constexpr std::string_view LanguageKey = "language";
constexpr std::string_view ThemeKey = "theme";
constexpr std::string_view CloseKey = "close";
constexpr std::string_view StartInTrayKey = "start_in_tray";
constexpr std::string_view FirstRunDoneKey = "first_run_done";
constexpr std::string_view CodeEditorKey = "code_editor";

// How many times another process may take the chosen ".bad" name before the save gives up.
constexpr int KeepTries = 3;

std::string_view language_value(LanguageChoice choice)
{
    switch (choice) {
    case LanguageChoice::english:
        return "en";
    case LanguageChoice::arabic:
        return "ar";
    case LanguageChoice::central_kurdish:
        return "ku";
    // "windows" is the stored word for following the system; language_from_value has no case for
    // it, because any word it doesn't know means the same.
    default:
        return "windows";
    }
}

LanguageChoice language_from_value(const json& object)
{
    const std::string* text = base::text_member(object, LanguageKey);
    if (text == nullptr)
        return LanguageChoice::system;
    if (*text == "en")
        return LanguageChoice::english;
    if (*text == "ar")
        return LanguageChoice::arabic;
    if (*text == "ku")
        return LanguageChoice::central_kurdish;
    return LanguageChoice::system;
}

std::string_view theme_value(ThemeChoice choice)
{
    switch (choice) {
    case ThemeChoice::light:
        return "light";
    case ThemeChoice::dark:
        return "dark";
    default:
        return "windows";
    }
}

ThemeChoice theme_from_value(const json& object)
{
    const std::string* text = base::text_member(object, ThemeKey);
    if (text != nullptr && *text == "light")
        return ThemeChoice::light;
    if (text != nullptr && *text == "dark")
        return ThemeChoice::dark;
    return ThemeChoice::system;
}

// Missing includes a missing folder on the way; any other failure of the query is its own case.
enum class FileState { missing, present, unknown };

FileState file_state(const fs::path& path)
{
    std::error_code failure;
    // symlink_status looks at the link itself, so a dangling link counts as present and its name
    // as taken.
    const fs::file_status status = fs::symlink_status(path, failure);
    // Tested before the error code, which may be set for a missing file too.
    if (status.type() == fs::file_type::not_found)
        return FileState::missing;
    if (failure)
        return FileState::unknown;
    return FileState::present;
}

std::optional<json> parse_object(std::string_view text)
{
    // With exceptions turned off, bad JSON gives a discarded value instead of a throw. Valid JSON
    // that isn't an object, such as [1], is refused as well.
    json value = json::parse(text, nullptr, false);
    if (value.is_discarded() || !value.is_object())
        return std::nullopt;
    return value;
}

void remove_quietly(const fs::path& path)
{
    std::error_code ignored;
    fs::remove(path, ignored);
}

// Moves the damaged file aside; the kept name, or the reason it couldn't be.
base::Result<fs::path> keep_damaged(const fs::path& path)
{
    base::Result<void> moved = base::failed(std::string());
    for (int attempt = 0; attempt < KeepTries; ++attempt) {
        const fs::path name = damaged_copy_name(path);
        if (name.empty())
            return base::failed("too many copies kept already");
        moved = move_file(path, name);
        if (moved)
            return name;
        // Another try helps only if somebody took the name after it was chosen. If the name still
        // isn't there, the move failed for another reason, which is returned.
        if (file_state(name) != FileState::present)
            break;
    }
    return std::move(moved).refusal();
}

// The order protects the old data: the new file is first written in full as ".new", so a failed
// write leaves the damaged one untouched; then the damaged one moves aside; then the new one takes
// its name. It starts from an empty object, as a damaged file has no keys to carry over.
base::Result<void> replace_damaged(const fs::path& path, const WindowSettings& settings, fs::path& kept_path)
{
    fs::path fresh = path;
    fresh += ".new";
    ZEPH_TRY_VOID(core::write_text_file(fresh, window_settings_json(settings, json::object())));
    const base::Result<fs::path> kept = keep_damaged(path);
    if (!kept) {
        remove_quietly(fresh);
        return base::failed("can't keep the damaged " + core::path_to_utf8(path) + ": " + kept.error());
    }
    // Set before the last step, so the caller learns where the old file went even if the
    // replacement fails.
    kept_path = *kept;
    if (auto replaced = platform::replace_file(fresh, path); !replaced) {
        remove_quietly(fresh);
        return base::failed("the damaged " + core::path_to_utf8(path) + " was kept as " +
                            core::path_to_utf8(kept_path) +
                            ", but the new one couldn't be put in its place: " + replaced.error());
    }
    platform::sync_folder(path.parent_path());
    return base::succeeded();
}

}  // namespace

std::optional<fs::path> window_prefs_path(const std::optional<fs::path>& data_folder)
{
    if (!data_folder)
        return std::nullopt;
    return core::DataFolder(*data_folder).window_settings_file();
}

// The damaged mark is dropped here: the caller gets plain defaults for a missing folder, a missing
// file and a damaged one alike.
WindowSettings read_window_prefs(const std::optional<fs::path>& data_folder)
{
    const std::optional<fs::path> path = window_prefs_path(data_folder);
    return path ? read_window_settings(*path).settings : WindowSettings{};
}

base::Result<void> write_window_prefs(const std::optional<fs::path>& data_folder, const WindowSettings& settings,
                                      std::string& kept_name)
{
    kept_name.clear();
    const std::optional<fs::path> path = window_prefs_path(data_folder);
    if (!path)
        return base::failed(std::string(NoDataFolderError));
    fs::path kept;
    base::Result<void> saved = save_window_settings(*path, settings, kept);
    // Filled in on failure too, since the damaged file may have been moved before the save failed.
    if (!kept.empty())
        kept_name = core::path_to_utf8(kept);
    return saved;
}

WindowSettingsLoad read_window_settings(const fs::path& path)
{
    switch (file_state(path)) {
    case FileState::missing:
        return {};
    case FileState::unknown:
        return {{}, true};
    case FileState::present:
        break;
    }
    const std::optional<std::string> text = core::read_file_limited(path, WindowSettingsLimit);
    // This parse is only a test. parse_window_settings returns defaults for bad text without
    // saying so, and the damaged mark would be lost.
    if (!text || !parse_object(*text))
        return {{}, true};
    return {parse_window_settings(*text), false};
}

// Each member is read by itself, so one unusable value falls back to its default and leaves the
// others alone.
WindowSettings parse_window_settings(std::string_view text)
{
    WindowSettings settings;
    const std::optional<json> object = parse_object(text);
    if (!object)
        return settings;
    settings.language = language_from_value(*object);
    settings.theme = theme_from_value(*object);
    const std::string* close = base::text_member(*object, CloseKey);
    // Only the exact text "quit" quits; a missing or different value means closing to the tray.
    settings.close_quits = close != nullptr && *close == "quit";
    settings.start_in_tray = base::bool_member(*object, StartInTrayKey).value_or(true);
    settings.first_run_done = base::bool_member(*object, FirstRunDoneKey).value_or(false);
    if (const auto editor = object->find(CodeEditorKey); editor != object->end())
        settings.code_editor = parse_code_editor_json(*editor);
    return settings;
}

base::Result<void> save_window_settings(const fs::path& path, const WindowSettings& settings, fs::path& kept_path)
{
    // An empty path afterwards tells the caller that no file was moved aside.
    kept_path.clear();
    json existing = json::object();
    if (file_state(path) == FileState::present) {
        if (read_window_settings(path).damaged)
            return replace_damaged(path, settings, kept_path);
        // Read again for the keys this program doesn't know; a file changed meanwhile only loses them.
        if (const std::optional<std::string> text = core::read_file_limited(path, WindowSettingsLimit)) {
            if (std::optional<json> object = parse_object(*text))
                existing = std::move(*object);
        }
    }
    std::error_code ignored;
    // A failure here is left for the write below to report.
    fs::create_directories(path.parent_path(), ignored);
    return core::write_text_file(path, window_settings_json(settings, existing));
}

// Starts from a copy of `existing` and overwrites the known keys, so members this program doesn't
// know pass through unchanged.
std::string window_settings_json(const WindowSettings& settings, const json& existing)
{
    // nlohmann::json keeps object members in a std::map, so they come out sorted bytewise.
    json object = existing.is_object() ? existing : json::object();
    object[LanguageKey] = language_value(settings.language);
    object[ThemeKey] = theme_value(settings.theme);
    object[CloseKey] = settings.close_quits ? "quit" : "tray";
    object[StartInTrayKey] = settings.start_in_tray;
    const auto stored_editor = object.find(CodeEditorKey);
    // A value written by hand in another accepted form survives while it means the same choice.
    if (stored_editor == object.end() || parse_code_editor_json(*stored_editor) != settings.code_editor)
        object[CodeEditorKey] = code_editor_json(settings.code_editor);
    // False is stored as no key at all, which reads back as false; the erase also removes a key
    // carried over from the old file.
    if (settings.first_run_done)
        object[FirstRunDoneKey] = true;
    else
        object.erase(FirstRunDoneKey);
    // Two-space indent; invalid UTF-8 is written as U+FFFD, where the default handler would throw.
    return object.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// Tries ".bad", then ".bad.2" to ".bad.999", and returns an empty path when all 999 are taken. The
// name isn't reserved, so another process can take it before the move; keep_damaged retries for
// that case.
fs::path damaged_copy_name(const fs::path& path)
{
    fs::path name = path;
    name += ".bad";
    if (file_state(name) != FileState::present)
        return name;
    for (int number = 2; number <= 999; ++number) {
        name = path;
        name += ".bad." + std::to_string(number);
        if (file_state(name) != FileState::present)
            return name;
    }
    return {};
}

// A move that refuses to replace means an earlier kept copy isn't overwritten when the name was
// taken in the meantime.
base::Result<void> move_file(const fs::path& from, const fs::path& to)
{
    if (auto moved = platform::move_without_replace(from, to); !moved)
        return base::failed("can't move " + core::path_to_utf8(from) + " to " + core::path_to_utf8(to) + ": " +
                            moved.error());
    platform::sync_folder(to.parent_path());
    return base::succeeded();
}

}  // namespace zephrakon::window
