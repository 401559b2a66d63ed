/*
 * Builds the names and dates that backups carry, and puts a file that must be kept into the first
 * folder that takes it. Both the manifest's time and the file name's time build on date_text, so a
 * change there shows in both. keep_file makes the file private, then goes through the folders with
 * numbered names, asking is_free about each and leaving the transfer to place_at.
 */
#include "core/backup/backup_names.h"

#include <system_error>

#include "core/files/file_io.h"
#include "core/projects/project_names.h"
#include "platform/desktop/known_folders.h"
#include "platform/fs/files.h"

namespace zephrakon::core {
namespace {

namespace fs = std::filesystem;

// Nothing at all is there (not even a link); any other answer, an error included, counts as used.
bool is_free(const fs::path& path)
{
    // symlink_status doesn't follow a link, so a dangling one counts as used, and on an error it
    // gives a type other than not_found.
    std::error_code code;
    const fs::file_status status = fs::symlink_status(path, code);
    return status.type() == fs::file_type::not_found;
}

// Moves or copies the file to a free target; the copy's failure in `error` when neither worked.
bool place_at(const fs::path& file, const fs::path& target, std::error_code& error)
{
    if (platform::move_without_replace(file, target))
        return true;
    std::error_code code;
    if (fs::copy_file(file, target, fs::copy_options::none, error)) {
        // A failure to remove the original is ignored, since the file is already kept at the
        // target.
        fs::remove(file, code);
        return true;
    }
    fs::remove(target, code);
    return false;
}

}  // namespace

std::string two_digits(int number)
{
    return (number < 10 ? "0" : "") + std::to_string(number);
}

std::string date_text(const LocalTime& time)
{
    return std::to_string(time.year) + "-" + two_digits(time.month) + "-" + two_digits(time.day);
}

std::string backup_time_text(const LocalTime& time)
{
    return date_text(time) + " " + two_digits(time.hour) + ":" + two_digits(time.minute);
}

std::string file_time_text(const LocalTime& time)
{
    // No colon between hour and minute, since Windows doesn't allow one in a file name: 9:05
    // becomes 0905.
    return date_text(time) + " " + two_digits(time.hour) + two_digits(time.minute);
}

std::string backup_file_name(std::string_view project, const LocalTime& time)
{
    return std::string(project) + " " + file_time_text(time) + ".zip";
}

std::optional<fs::path> default_backups_dir()
{
    const auto documents = platform::documents_folder();
    if (!documents)
        return std::nullopt;
    return *documents / "Zephrakon Backups";
}

std::string copy_name(std::string_view name, const std::function<bool(const std::string&)>& is_taken)
{
    for (int number = 1; number <= 999; ++number) {
        const std::string suffix = number == 1 ? "-copy" : "-copy-" + std::to_string(number);
        // The suffix is counted before the cut: with the limit of 63, -copy leaves 58 characters
        // of the name and -copy-10 leaves 55.
        std::string base(name.substr(0, MaxProjectNameLength - suffix.size()));
        // A dash at the end would double up with the suffix's own: site- gives site-copy.
        while (!base.empty() && base.back() == '-')
            base.pop_back();
        if (base.empty())
            base = "project";
        std::string candidate = base + suffix;
        if (!is_taken || !is_taken(candidate))
            return candidate;
    }
    return std::string(name) + "-copy";
}

base::Result<fs::path> keep_file(const fs::path& file, const std::vector<fs::path>& folders, std::string_view base,
                                 std::string_view ext)
{
    // Made private where it lies, so that neither the move nor the copy (which takes the mode
    // along) ever shows it to other users.
    std::error_code mode_error;
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, mode_error);
    if (mode_error)
        return base::failed("it couldn't be made private (" + system_error_text(mode_error) + ")");
    std::string last_error;
    for (const fs::path& folder : folders) {
        // A folder that can't be made isn't reported here; placing the file in it then fails and
        // gives the reason.
        std::error_code ignored;
        fs::create_directories(folder, ignored);
        for (int number = 1; number <= 99; ++number) {
            const std::string name =
                std::string(base) + (number == 1 ? "" : " " + std::to_string(number)) + "." + std::string(ext);
            const fs::path target = folder / name;
            if (!is_free(target))
                continue;
            std::error_code copy_error;
            if (place_at(file, target, copy_error))
                return target;
            // Another number wouldn't help in a folder that refused a free name, so the next
            // folder is tried.
            last_error = folder.string() + ": " + system_error_text(copy_error);
            break;
        }
    }
    return base::failed("it couldn't be kept anywhere (" + last_error + ")");
}

}  // namespace zephrakon::core
