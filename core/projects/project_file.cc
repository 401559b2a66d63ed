/*
 * Finds the zephrakon.json that applies to a folder and rewrites the one in a project folder. The
 * search climbs from the folder to the root and takes the first regular file that passes the
 * ownership check. An edit reads the text, passes it to the caller's change function and writes
 * only what that returns, so each refusal comes before the write. The search follows links, the
 * edit does not.
 */
#include "core/projects/project_file.h"

#include <system_error>

#include "core/files/file_io.h"
#include "core/protocol/project_file_words.h"
#include "platform/fs/ownership.h"

namespace zephrakon::core {
namespace {

namespace fs = std::filesystem;

const std::string ReadRefusal = "zephrakon.json can't be read, or is larger than 64 KB";
const std::string NotPlainRefusal = "zephrakon.json isn't a plain file, so Zephrakon won't change it";

bool is_regular_file_following_links(const fs::path& path)
{
    std::error_code failure;
    return fs::is_regular_file(fs::status(path, failure));
}

// Another user's file, or one in another user's folder, must not decide what runs for us.
bool is_trusted_place(const fs::path& folder, const fs::path& file)
{
    // An ownership that can't be determined counts as not trusted.
    const auto folder_trusted = platform::only_current_user_can_change(folder);
    if (!folder_trusted || !*folder_trusted)
        return false;
    const auto file_trusted = platform::only_current_user_can_change(file);
    return file_trusted && *file_trusted;
}

bool is_missing(const std::error_code& failure)
{
    return failure == std::errc::no_such_file_or_directory || failure == std::errc::not_a_directory;
}

}  // namespace

std::optional<fs::path> find_project_file(const fs::path& folder)
{
    std::error_code failure;
    fs::path current = fs::absolute(folder, failure);
    if (failure)
        return std::nullopt;
    current = current.lexically_normal();
    // A trailing slash leaves an empty last part: "/srv/app/" becomes "/srv/app". Otherwise the
    // first step up would give the same folder again. The root has no relative part and stays as
    // it is.
    if (current.has_relative_path() && !current.has_filename())
        current = current.parent_path();

    while (true) {
        fs::path candidate = current / protocol::ProjectFileName;
        // A candidate that fails either test doesn't end the search; the folder above is tried
        // next.
        if (is_regular_file_following_links(candidate) && is_trusted_place(current, candidate))
            return candidate;
        fs::path parent = current.parent_path();
        // The root is its own parent, which ends the loop.
        if (parent.empty() || parent == current)
            return std::nullopt;
        current = std::move(parent);
    }
}

base::Result<void> edit_project_file(const fs::path& project_folder, const ProjectFileChange& change)
{
    fs::path path = project_folder / protocol::ProjectFileName;
    std::string text;
    std::error_code failure;
    // Looks at the entry itself, so a link is seen as a link and refused below, even when it
    // points to a regular file.
    fs::file_status status = fs::symlink_status(path, failure);
    // Not knowing what is there must not lead to writing over it.
    if (failure && !is_missing(failure))
        return base::failed(ReadRefusal);
    if (fs::is_regular_file(status)) {
        auto content = read_file_limited(path, ProjectFileLimit);
        if (!content)
            return base::failed(ReadRefusal);
        text = std::move(*content);
    } else if (status.type() != fs::file_type::not_found) {
        // Folders, links and devices end here. A missing file passes on with empty text, so the
        // change can create it.
        return base::failed(NotPlainRefusal);
    }

    // A refusal from the change returns here, before the file is touched.
    ZEPH_TRY(auto changed, change(text));
    return write_text_file(path, changed);
}

}  // namespace zephrakon::core
