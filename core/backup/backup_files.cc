/*
 * Decides which files of a project folder go into a backup and which commands rebuild the
 * dependency folders it left out. collect_files drives a recursive iterator and hands each entry
 * to Walk::visit, which fills the shared FileList and also tells the iterator which folders not to
 * enter. File types are judged from the entry itself, not from what a link points to.
 */
#include "core/backup/backup_files.h"

#include <algorithm>
#include <system_error>

#include "core/archives/archive_names.h"
#include "core/backup/backup_manifest.h"
#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"

namespace zephrakon::core {
namespace {

namespace fs = std::filesystem;

// This form of std::equal compares lengths too, so vendor doesn't match vendor2. Only A to Z are
// folded; other bytes must be the same.
bool same_ascii_case(std::string_view left, std::string_view right)
{
    return std::equal(left.begin(), left.end(), right.begin(), right.end(), [](char a, char b) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(a) == lower(b);
    });
}

bool is_left_out(std::string_view name, const std::vector<std::string>& leave_out)
{
    return std::any_of(leave_out.begin(), leave_out.end(),
                       [name](const std::string& folder) { return same_ascii_case(name, folder); });
}

// The relative name as a member name, when an unpack gives back the very same name: UTF-8, no
// backslash (the unpacker reads one as a separator) and every part one the unpacker accepts.
bool keeps_its_name(std::string_view relative)
{
    return is_valid_utf8(relative) && relative.find('\\') == std::string_view::npos &&
        split_archive_name(relative, true).has_value();
}

// symlink_status doesn't follow links, so a link to a folder answers false, as does a path that is
// missing or can't be examined.
bool is_plain_folder(const fs::path& path)
{
    std::error_code code;
    return fs::is_directory(fs::symlink_status(path, code)) && !code;
}

bool is_plain_file(const fs::path& path)
{
    std::error_code code;
    return fs::is_regular_file(fs::symlink_status(path, code)) && !code;
}

std::string read_failure(const fs::path& path, const std::error_code& code)
{
    return "can't read " + shown_path(path) + ": " + system_error_text(code);
}

// One entry of the walk: listed, passed over or refused.
struct Walk {
    const fs::path& folder;
    const std::vector<std::string>& leave_out;
    FileList& list;

    // A refusal stops the walk.
    base::Result<void> visit(fs::recursive_directory_iterator& entry)
    {
        const fs::path relative = entry->path().lexically_relative(folder);
        const std::string name = relative.generic_string();
        const bool at_top = entry.depth() == 0;
        std::error_code code;
        const fs::file_status status = entry->symlink_status(code);
        if (code)
            return base::failed(read_failure(entry->path(), code));
        if (fs::is_symlink(status)) {
            ++list.links;
            return base::succeeded();
        }
        if (fs::is_directory(status)) {
            // Only the top level is matched, so with vendor left out lib/vendor is still walked. A
            // folder gets no entry of its own, so an empty one leaves no trace in the list.
            if (at_top && is_left_out(name, leave_out)) {
                entry.disable_recursion_pending();
            } else if (!keeps_its_name(name)) {
                // Every file below would carry the same refused part in its name, so the folder is
                // reported once and not entered.
                entry.disable_recursion_pending();
                list.unkept.push_back(shown_path(relative) + "/");
            }
            return base::succeeded();
        }
        // Sockets, FIFOs and devices are dropped without a count. DatabaseMember is a whole
        // relative path and needs no depth test, while docs/zephrakon-backup.json is an ordinary
        // file and is listed.
        if (!fs::is_regular_file(status) || (at_top && same_ascii_case(name, ManifestName)) ||
            same_ascii_case(name, DatabaseMember))
            return base::succeeded();
        const std::uintmax_t size = entry->file_size(code);
        if (code)
            return base::failed(read_failure(entry->path(), code));
        if (!keeps_its_name(name)) {
            list.unkept.push_back(shown_path(relative));
            return base::succeeded();
        }
        list.entries.push_back({name, entry->path(), size});
        list.total_bytes += size;
        return base::succeeded();
    }
};

}  // namespace

std::string shown_path(const fs::path& path)
{
    const std::string& bytes = path.native();
    if (is_valid_utf8(bytes))
        return bytes;
    std::string shown;
    std::size_t index = 0;
    while (index < bytes.size()) {
        char32_t value;
        const std::size_t start = index;
        // On success index has moved past the character, so its bytes are copied whole; otherwise
        // it is stepped by hand, or the loop might not end. The bytes a, 0xFF, b show as a?b.
        if (decode_utf8_character(bytes, index, value)) {
            shown.append(bytes, start, index - start);
        } else {
            shown += '?';
            ++index;
        }
    }
    return shown;
}

base::Result<FileList> collect_files(const fs::path& folder, const std::vector<std::string>& leave_out)
{
    if (!is_plain_folder(folder))
        return base::failed(shown_path(folder) + " isn't a folder");
    std::error_code code;
    fs::recursive_directory_iterator entry(folder, fs::directory_options::none, code);
    if (code)
        return base::failed(read_failure(folder, code));
    FileList list;
    Walk walk{folder, leave_out, list};
    while (entry != fs::recursive_directory_iterator()) {
        ZEPH_TRY_VOID(walk.visit(entry));
        // A sub-folder that can't be opened fails here, with the entry that was to be entered.
        const fs::path current = entry->path();
        // Enters the folder just visited unless visit switched that off. An error turns the
        // iterator into the end iterator, so without the test of code the loop would end normally
        // and a cut-off list would pass for a whole one. That is also why the path is copied
        // beforehand.
        entry.increment(code);
        if (code)
            return base::failed(read_failure(current, code));
    }
    std::sort(list.entries.begin(), list.entries.end(),
              [](const FileEntry& left, const FileEntry& right) { return left.name < right.name; });
    return list;
}

std::vector<std::string> present_dependency_folders(const fs::path& folder)
{
    std::vector<std::string> present;
    for (const DependencyFolder& row : RestorableDependencyFolders)
        if (is_plain_folder(folder / row.folder))
            present.emplace_back(row.folder);
    return present;
}

std::vector<InstallStep> restore_install_steps(const fs::path& folder, const std::vector<std::string>& left_out)
{
    const auto wanted = [&](const DependencyFolder& row) {
        return std::find(left_out.begin(), left_out.end(), row.folder) != left_out.end() &&
            !is_plain_folder(folder / row.folder) && is_plain_file(folder / row.marker);
    };
    // The indexes rely on the order of the rows in RestorableDependencyFolders; moving a row there
    // would pair a folder with the wrong command.
    std::vector<InstallStep> steps;
    if (wanted(RestorableDependencyFolders[0]))
        steps.push_back({"composer", {"install", "--no-interaction"}, "composer install"});
    if (wanted(RestorableDependencyFolders[1]))
        steps.push_back({"npm", {"install"}, "npm install"});
    if (wanted(RestorableDependencyFolders[2])) {
        // The environment has to be made before the requirements are installed, so one left-out
        // .venv gives two steps in this order.
        steps.push_back({"python", {"-m", "venv", ".venv"}, "python -m venv .venv"});
        steps.push_back({"pip",
                         {"install", "--disable-pip-version-check", "-r", "requirements.txt"},
                         "pip install -r requirements.txt"});
    }
    return steps;
}

}  // namespace zephrakon::core
