#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cleanup/clean_records.h"

// The clean-up's safety verdicts on paths: which folders it must keep out of, whether a link lies
// on the way to a path, and the sentences that say why a path was left. Reads the disk without
// following links; changes nothing.
namespace zephrakon::core {

// The form two paths are compared in: lexically normal, no trailing slash. Bytes compare as they
// are: Linux file names are case-sensitive.
[[nodiscard]] std::string clean_compare_key(const std::filesystem::path& path);

// Whether `path` is `folder` or lies below it, by their compare keys.
[[nodiscard]] bool path_within(const std::filesystem::path& path, const std::filesystem::path& folder);

// The folder as given and, when it differs, its final form with links resolved.
[[nodiscard]] std::vector<std::filesystem::path> protected_forms(const std::filesystem::path& folder);

// `path` with the data folder's part replaced by its final form, when the path lies in the data folder.
[[nodiscard]] std::filesystem::path final_form(const std::filesystem::path& path,
                                               const std::filesystem::path& data_folder,
                                               const std::filesystem::path& final_data_folder);

// The label of the first protected folder that holds `path` (or, with `also_when_containing`, that
// `path` holds: then the label is empty); nothing when none does.
[[nodiscard]] std::optional<std::string> protected_by(const std::filesystem::path& path,
                                                      const std::filesystem::path& data_folder,
                                                      const CleanContext& context, bool also_when_containing);

// Whether `path` lies strictly inside `base` with no link on the way from `base` to it (a missing
// element ends the test with true). The first link met goes into `link`.
[[nodiscard]] bool no_link_below(const std::filesystem::path& base, const std::filesystem::path& path,
                                 std::filesystem::path& link);

// Whether the clean-up may look into `folder`: inside the data folder without a link on the way,
// an existing real folder, and not protected. A link or a protected folder is added to `skipped`.
[[nodiscard]] bool walkable_folder(const std::filesystem::path& data_folder, const std::filesystem::path& folder,
                                   const CleanContext& context, std::vector<SkippedItem>* skipped);

// The English sentence for a reason code and, for "protected", the protecting folder's label.
[[nodiscard]] std::string clean_explanation(std::string_view reason, std::string_view label);

// Adds the path with its reason to `skipped` unless its path text is there already; no list, nothing.
void add_skipped(std::vector<SkippedItem>* skipped, const std::filesystem::path& data_folder,
                 const std::filesystem::path& path, std::string_view reason, std::string_view label);

// The path relative to the data folder, or as it is when that is empty or outside it.
[[nodiscard]] std::string clean_display_path(const std::filesystem::path& path,
                                             const std::filesystem::path& data_folder);

}  // namespace zephrakon::core
