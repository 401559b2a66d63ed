#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Small path rules that the backup and template jobs share.
namespace zephrakon::core {

// <data>/backups/job-<id>: a job's scratch folder, emptied whenever the backup service starts.
[[nodiscard]] std::filesystem::path job_work_folder(const std::filesystem::path& data_folder, std::int64_t id);

// An absolute path whose file name ends in ".zip" (ASCII case ignored) and isn't only ".zip".
[[nodiscard]] bool is_full_zip_path(const std::filesystem::path& path);

// The path in lexically normal form as text, to compare paths regardless of "." and ".." parts
// and doubled separators. Letter case counts: Linux file names are case-sensitive.
[[nodiscard]] std::string comparable_path_text(const std::filesystem::path& path);

// Whether `inner` lies inside `folder`, comparing the lexical forms and the forms with every link
// resolved, so neither a ".." nor a link to the folder hides it.
[[nodiscard]] bool is_inside_folder(const std::filesystem::path& inner, const std::filesystem::path& folder);

// A regular file, or a link to one.
[[nodiscard]] bool is_file_or_link_to_one(const std::filesystem::path& path);

// The first free <folder>/<stem><suffix>, "<stem> 2<suffix>" ... "<stem> 99<suffix>" (a link or
// an unreadable entry counts as taken); else "<stem> <seconds since 1970><suffix>" untested.
[[nodiscard]] std::filesystem::path free_file_name(const std::filesystem::path& folder, std::string_view stem,
                                                   std::string_view suffix);

}  // namespace zephrakon::core
