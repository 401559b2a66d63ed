#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/result/result.h"

// What goes into a backup: the walk over a project folder that lists its files (links never
// followed, dependency folders and the backup's own files left out), the dependency folders a
// project has, and the steps that make left-out ones again after a restore. No state; any thread.
namespace zephrakon::core {

// One file to pack.
struct FileEntry {
    std::string name;            // the member name: UTF-8, parts joined by '/'
    std::filesystem::path path;  // the file on disk
    std::uint64_t size = 0;      // its size when the list was made
};

struct FileList {
    std::vector<FileEntry> entries;  // sorted by name, byte order
    std::uint64_t total_bytes = 0;   // the entries' sizes together
    std::uint64_t links = 0;         // symbolic links passed over, never followed
    // Files and folders whose names a backup can't keep as they are (not UTF-8, a backslash, a
    // part the unpacker refuses); left out and shown to the user, never renamed. One line each.
    std::vector<std::string> unkept;
};

// The project folder's files, never through a link. Top-level folders named in `leave_out` (ASCII
// case ignored) are not entered; a top-level zephrakon-backup.json and .zephrakon/database.sql
// (ASCII case ignored) are never listed. Refusals: "<folder> isn't a folder", "can't read <path>:
// <system error>"; a failed walk gives no list.
[[nodiscard]] base::Result<FileList> collect_files(const std::filesystem::path& folder,
                                                   const std::vector<std::string>& leave_out);

// The dependency folders (vendor, node_modules, .venv, in that order) that exist in the project as
// plain folders (not links).
[[nodiscard]] std::vector<std::string> present_dependency_folders(const std::filesystem::path& folder);

// One command that makes a left-out dependency folder again.
struct InstallStep {
    std::string tool;               // composer, npm, python or pip: the project's own version runs
    std::vector<std::string> args;  // its arguments
    std::string label;              // shown to the user
};

// The steps for each folder that was left out, isn't a folder now and has its marker file.
[[nodiscard]] std::vector<InstallStep> restore_install_steps(const std::filesystem::path& folder,
                                                             const std::vector<std::string>& left_out);

// A path as UTF-8 for a message; bytes that aren't UTF-8 show as '?'.
[[nodiscard]] std::string shown_path(const std::filesystem::path& path);

}  // namespace zephrakon::core
