#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

// The records of one clean-up of the data folder: what may go, what was left and why, and the
// folders it must keep out of.
namespace zephrakon::core {

// One candidate of a clean-up.
struct CleanItem {
    std::filesystem::path path;
    std::int64_t bytes = 0;
    bool folder = false;  // the item is a folder
    bool remove = true;   // true: delete it; false: empty the file
};

// A path the clean-up left, with why.
struct SkippedItem {
    std::string path;         // clean_display_path of the path
    std::string reason;       // the reason code: "in_use", "link", "hard_link", "protected", "not_allowed"...
    std::string explanation;  // the English sentence for the reason
    std::string inside;       // for "protected", the protecting folder's label; else empty
};

// What one removal run did.
struct CleanResult {
    std::int64_t freed = 0;  // bytes freed
    std::int64_t done = 0;   // items removed or emptied
    std::int64_t skipped = 0;
    std::vector<SkippedItem> skipped_items;  // in the order they arose, one per path text
};

// An operation on one file that a test may put in the place of the real one; it fills the error
// on failure (an error of clean_category() or of the system).
using CleanFileOperation = std::function<void(const CleanItem&, std::error_code&)>;

// Filled by the caller for one clean-up request; the clean-up only reads it.
struct CleanContext {
    std::vector<std::filesystem::path> protected_folders;  // never entered, never removed
    std::vector<std::string> labels;      // parallel to protected_folders: "project:<name>", "projects", "www"
    std::filesystem::file_time_type now;  // taken when the context is made
    CleanFileOperation remover;           // deletes one file; empty: delete_file
    CleanFileOperation emptier;           // empties one log; empty: the real emptying
};

}  // namespace zephrakon::core
