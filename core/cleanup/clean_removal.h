#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/cleanup/clean_records.h"

// The clean-up's removal operations: one file emptied or deleted, one item removed with
// everything below it. None follows a link: a link is removed as itself and its target is left.
namespace zephrakon::core {

// Empties (`remove` false) or deletes (`remove` true) the file at `path`. With a cut-off, a file
// written after it is left. `error` is clear on success, else an error of clean_category() (a
// link, another hard link when emptying, written within the cut-off, gone) or of the system (EISDIR
// for a folder).
void empty_or_delete_file(const std::filesystem::path& path, bool remove,
                          std::optional<std::filesystem::file_time_type> cut_off, std::error_code& error);

// Deletes the item's file, with no cut-off.
void delete_file(const CleanItem& item, std::error_code& error);

enum class DeleteOutcome {
    removed,        // nothing of the item is left
    nothing_there,  // the item didn't exist
    left,           // something of it stays
};

// Removes the item and everything below it, adding the bytes of each file that went to
// `result.freed`. Plain files go through `remover` when given; a file whose failure reason_of
// leaves empty (gone, written recently) counts neither way.
[[nodiscard]] DeleteOutcome delete_item(const CleanItem& item, CleanResult& result, const CleanFileOperation& remover);

// The size of a regular file that is not a link; false for anything else or when it can't be read.
[[nodiscard]] bool plain_file_size(const std::filesystem::path& path, std::int64_t& size);

}  // namespace zephrakon::core
