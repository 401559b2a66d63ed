/*
 * Edits the user's login files so that one folder comes first on the Path, and offers the list
 * operations for Path texts. Adding and removing share one course: read_login_files loads the
 * profiles, without_blocks strips the marked blocks from each text in memory, and save writes only
 * the texts that differ. A file that can't be read or a broken block therefore stops the change
 * before the first write. The environment.d file comes last and is treated as a whole, since it
 * holds nothing but our text.
 */
#include "core/desktop/user_path.h"

#include <system_error>

#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/processes/child_process.h"
#include "core/runtimes/runtime_layout.h"
#include "core/settings/data_folder.h"

namespace zephrakon::core {
namespace {

namespace fs = std::filesystem;

// Both markers include their line end because block_for joins them straight to other lines;
// is_marker compares without it. The prefixes in looks_like_ours repeat the start of this wording
// and have to change along with it.
constexpr std::string_view BlockBegin = "# >>> zephrakon shims >>>\n";
constexpr std::string_view BlockEnd = "# <<< zephrakon shims <<<\n";
constexpr std::size_t ProfileLimit = 4 * 1024 * 1024;
constexpr const char* ReadFailure = "can't read the user's Path";

// The shell's case test adds the folder only when it isn't on PATH yet, so a profile that is read
// twice, or that reads another one holding the block, doesn't add it again. The text must come out
// the same for the same folder: add_to_user_path and is_on_user_path look for it byte for byte.
std::string block_for(const fs::path& folder)
{
    std::string quoted = core::shell_quote(folder.native());
    return std::string(BlockBegin) +
        "# Zephrakon's shims come first on the Path; \"zeph shims remove\" takes this block away.\n"
        "case \":$PATH:\" in *:" +
        quoted + ":*) ;; *) PATH=" + quoted +
        ":\"$PATH\" ;; esac\n"
        "export PATH\n" +
        std::string(BlockEnd);
}

std::string environment_file_text(const fs::path& folder)
{
    return "# Zephrakon's shims come first on the Path; \"zeph shims remove\" takes this file away.\n"
           "PATH=" +
        folder.native() + ":${PATH}\n";
}

// The files of one user's login set-up.
struct LoginFiles {
    std::vector<fs::path> profiles;  // ~/.profile first, then the shell-specific ones that exist
    fs::path environment;            // the graphical session's environment.d file
};

std::optional<LoginFiles> login_files()
{
    auto home = core::env_absolute_path("HOME");
    if (!home)
        return std::nullopt;
    LoginFiles files;
    // Added without asking whether it exists, so the list is never empty, which is_on_user_path
    // relies on when it takes the front, and adding the folder can create the file.
    files.profiles.push_back(*home / ".profile");
    for (const char* name : {".bash_profile", ".zprofile"}) {
        std::error_code ignored;
        if (fs::exists(*home / name, ignored))
            files.profiles.push_back(*home / name);
    }
    files.environment = *home / ".config" / "environment.d" / "60-zephrakon.conf";
    return files;
}

// The file's text; empty when it doesn't exist, no value when it exists but can't be read.
std::optional<std::string> read_if_present(const fs::path& path)
{
    std::error_code error;
    if (!fs::exists(path, error))
        return error ? std::nullopt : std::optional<std::string>(std::string());
    return core::read_file_limited(path, ProfileLimit);
}

// The login files and the texts of the profiles; refused when one can't be read.
base::Result<std::pair<LoginFiles, std::vector<std::string>>> read_login_files()
{
    auto files = login_files();
    if (!files)
        return base::failed(ReadFailure);
    // Runs parallel to files->profiles: the callers pair text and profile by index, so no profile
    // may be skipped here.
    std::vector<std::string> texts;
    for (const fs::path& profile : files->profiles) {
        auto text = read_if_present(profile);
        if (!text)
            return base::failed(ReadFailure);
        texts.push_back(std::move(*text));
    }
    return std::pair{std::move(*files), std::move(texts)};
}

// One line of a text and where it starts; `text` keeps its line end.
struct TextLine {
    std::string_view text;
    std::size_t number;  // from 1
};

std::vector<TextLine> lines_of(std::string_view text)
{
    std::vector<TextLine> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back({text.substr(0, length), lines.size() + 1});
        text.remove_prefix(length);
    }
    return lines;
}

// A line without its line end.
std::string_view content_of(std::string_view line)
{
    return line.ends_with('\n') ? line.substr(0, line.size() - 1) : line;
}

// A line that is exactly one of our markers; the last line may lack its line end.
bool is_marker(const TextLine& line, std::string_view marker)
{
    return content_of(line.text) == content_of(marker);
}

// A line as block_for writes them, or one of our markers edited: how far a broken block reaches.
bool looks_like_ours(const TextLine& line)
{
    const std::string_view text = content_of(line.text);
    // Compared as a whole line, not as a prefix, so a user's own "export PATH=..." isn't taken for
    // ours.
    if (text == "export PATH")
        return true;
    for (std::string_view start :
         {"# >>> zephrakon shims", "# <<< zephrakon shims", "# Zephrakon's shims come first", "case \":$PATH:\" in "}) {
        if (text.starts_with(start))
            return true;
    }
    return false;
}

// The numbers count from 1, as editors show them, and both ends are included.
base::Refusal broken_block(const fs::path& profile, std::size_t first, std::size_t last)
{
    const std::string lines =
        first == last ? "line " + std::to_string(first) : "lines " + std::to_string(first) + "-" + std::to_string(last);
    return base::failed("can't change the user's Path: Zephrakon's block in " + core::path_to_utf8(profile) +
                        " lost its first or last line, so nothing was changed; remove " + lines +
                        " of that file by hand and try again");
}

// The text without our blocks. Only whole blocks go: a begin marker, its end marker before any
// other begin marker, and what lies between. A marker without its partner (the user edited or
// deleted one) refuses the change and names the block's lines instead, since where it ends can't
// be known and the lines after it may be the user's own.
base::Result<std::string> without_blocks(const fs::path& profile, const std::string& text)
{
    const std::vector<TextLine> lines = lines_of(text);
    const auto reach_forward = [&](std::size_t begin) {
        std::size_t last = begin;
        while (last + 1 < lines.size() && looks_like_ours(lines[last + 1]) && !is_marker(lines[last + 1], BlockBegin))
            ++last;
        return broken_block(profile, lines[begin].number, lines[last].number);
    };
    std::string kept;
    // The index of the begin marker still waiting for its end; while it is set, lines are dropped
    // instead of kept.
    std::optional<std::size_t> open;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (is_marker(lines[i], BlockBegin)) {
            // A second begin marker means that the first block lost its end, so the first one is
            // reported.
            if (open)
                return reach_forward(*open);
            open = i;
        } else if (is_marker(lines[i], BlockEnd)) {
            if (!open) {
                // An end marker without a beginning: walk back over the lines that look like ours
                // to find where the block started. An earlier end marker stops the walk, so a
                // whole block just above isn't named for removal.
                std::size_t first = i;
                while (first > 0 && looks_like_ours(lines[first - 1]) && !is_marker(lines[first - 1], BlockEnd))
                    --first;
                return broken_block(profile, lines[first].number, lines[i].number);
            }
            open.reset();
        } else if (!open) {
            kept += lines[i].text;
        }
    }
    // The text ended inside a block. What was dropped since the marker may be the user's own
    // lines, so the kept text must not be used.
    if (open)
        return reach_forward(*open);
    return kept;
}

// Writes through a link to the file it names, so a managed dotfile stays a link.
base::Result<void> save(const fs::path& path, const std::string& text)
{
    std::error_code resolve_error;
    // A path that doesn't exist yet, or a link that can't be resolved, falls back to the path as
    // given.
    fs::path target = fs::is_symlink(path, resolve_error) ? fs::canonical(path, resolve_error) : path;
    if (resolve_error)
        target = path;
    auto written = core::rewrite_text_file(target, text);
    if (written)
        return base::succeeded();
    return base::failed("can't save the user's Path (" + written.error() + ")");
}

}  // namespace

std::vector<std::string> split_path_list(std::string_view text)
{
    std::vector<std::string> entries;
    std::size_t start = 0;
    // After the last piece start becomes size + 1, which ends the loop: for "a:b" it goes 0, 2, 4
    // with a size of 3.
    while (start <= text.size()) {
        std::size_t end = text.find(':', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            entries.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}

std::string join_path_list(const std::vector<std::string>& entries)
{
    std::string text;
    for (const std::string& entry : entries)
        text += (text.empty() ? "" : ":") + entry;
    return text;
}

std::string path_entry_key(std::string_view entry)
{
    // Stopping at one character keeps the root folder "/" from becoming an empty key; "/opt/x//"
    // becomes "/opt/x".
    while (entry.size() > 1 && entry.back() == '/')
        entry.remove_suffix(1);
    return std::string(entry);
}

bool path_list_contains(std::string_view text, std::string_view folder)
{
    std::string key = path_entry_key(folder);
    for (const std::string& entry : split_path_list(text)) {
        if (path_entry_key(entry) == key)
            return true;
    }
    return false;
}

std::string path_with_folder(std::string_view text, std::string_view folder)
{
    // A folder that is on the list already keeps its place, even when it isn't first.
    if (path_list_contains(text, folder))
        return std::string(text);
    // Splitting and joining drops empty pieces: "/a::/b" with "/s" becomes "/s:/a:/b".
    std::string rest = join_path_list(split_path_list(text));
    return rest.empty() ? std::string(folder) : std::string(folder) + ":" + rest;
}

// Expects a key already made by path_entry_key; one with a trailing '/' would match nothing, apart
// from "/" itself. Duplicates of the entry all go, and the others keep their order and spelling.
std::vector<std::string> remove_matching_entries(const std::vector<std::string>& entries, std::string_view key)
{
    std::vector<std::string> kept;
    for (const std::string& entry : entries) {
        if (path_entry_key(entry) != key)
            kept.push_back(entry);
    }
    return kept;
}

// "/a:/s/:/b:/s" without "/s" becomes "/a:/b", since both spellings share one key.
std::string path_without_folder(std::string_view text, std::string_view folder)
{
    return join_path_list(remove_matching_entries(split_path_list(text), path_entry_key(folder)));
}

base::Result<PathEditResult> add_to_user_path(const fs::path& folder)
{
    ZEPH_TRY(auto login, read_login_files());
    const LoginFiles* files = &login.first;
    std::string block = block_for(folder);
    // Collected first and written only after every profile has passed without_blocks, so a broken
    // block in the second file leaves the first one unchanged too.
    std::vector<std::pair<fs::path, std::string>> writes;
    for (std::size_t i = 0; i < files->profiles.size(); ++i) {
        const std::string& text = login.second[i];
        ZEPH_TRY(auto rest, without_blocks(files->profiles[i], text));
        // The sizes agree only when what was stripped is as long as one new block, and the search
        // then confirms that it is this block. With 100 bytes of other text and a 300-byte block,
        // a file of 400 can match; one of 700 holds the block twice and is rewritten with one.
        if (rest.size() + block.size() == text.size() && text.find(block) != std::string::npos)
            continue;  // holds exactly this block already
        // The begin marker has to start its own line; glued to an unfinished last line, it
        // wouldn't be recognised by is_marker later.
        if (!rest.empty() && rest.back() != '\n')
            rest += '\n';
        writes.emplace_back(files->profiles[i], rest + block);
    }
    // A missing file reads as empty and an unreadable one as no value; neither equals the wanted
    // text, so both lead to a write.
    bool environment_current = read_if_present(files->environment) == environment_file_text(folder);
    if (writes.empty() && environment_current)
        return PathEditResult::unchanged;
    for (const auto& [profile, text] : writes) {
        // The files are saved one by one, so a failure here leaves the profiles saved before it
        // changed.
        ZEPH_TRY_VOID(save(profile, text));
    }
    if (!environment_current) {
        std::error_code make_error;
        // Folders that exist already are no error here.
        fs::create_directories(files->environment.parent_path(), make_error);
        if (make_error)
            return base::failed("can't open the user's environment settings");
        ZEPH_TRY_VOID(save(files->environment, environment_file_text(folder)));
    }
    return PathEditResult::changed;
}

base::Result<PathEditResult> remove_from_user_path(const fs::path& folder)
{
    (void)folder;  // every block of ours goes, whichever folder it names
    ZEPH_TRY(auto login, read_login_files());
    const LoginFiles* files = &login.first;
    std::vector<std::pair<fs::path, std::string>> writes;
    for (std::size_t i = 0; i < files->profiles.size(); ++i) {
        ZEPH_TRY(auto rest, without_blocks(files->profiles[i], login.second[i]));
        // without_blocks only takes text away, so an equal size means that nothing was removed and
        // the file needs no write.
        if (rest.size() != login.second[i].size())
            writes.emplace_back(files->profiles[i], std::move(rest));
    }
    bool changed = !writes.empty();
    for (const auto& [profile, text] : writes) {
        ZEPH_TRY_VOID(save(profile, text));
    }
    std::error_code remove_error;
    // fs::remove returns false without an error when the file doesn't exist, so a missing file
    // neither counts as a change nor fails the call.
    if (fs::remove(files->environment, remove_error))
        changed = true;
    if (remove_error)
        return base::failed("can't save the user's Path (" + core::system_error_text(remove_error) + ")");
    return changed ? PathEditResult::changed : PathEditResult::unchanged;
}

bool is_on_user_path(const fs::path& folder)
{
    auto files = login_files();
    if (!files)
        return false;
    auto text = read_if_present(files->profiles.front());
    // Only ~/.profile, the first in the list, is looked at. The whole block must match, so one
    // written for another folder, or edited by hand, gives false, as does a file that can't be
    // read.
    return text && text->find(block_for(folder)) != std::string::npos;
}

std::optional<fs::path> find_on_path(std::string_view name, std::string_view search_text)
{
    // Entries are tried in list order, so a folder placed first by path_with_folder wins over
    // later ones holding the same name.
    for (const std::string& entry : split_path_list(search_text)) {
        fs::path candidate = fs::path(entry) / std::string(name);
        if (core::runtime_layout::is_executable_file_path(candidate))
            return candidate;
    }
    return std::nullopt;
}

}  // namespace zephrakon::core
