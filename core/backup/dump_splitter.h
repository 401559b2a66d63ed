#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "base/result/result.h"
#include "core/backup/dump_scanner.h"

namespace zephrakon::core {

// Turns a dump into the two files the mariadb client runs against one database: the main part,
// which first drops and makes that database again, and the routines and events, loaded after it.
// Both files start by pinning the session's SQL mode; the extras file then repeats the dump's
// opening SET statements. Every input line gives one output line (a dropped line stays as an empty one). Fed in blocks
// cut anywhere; one job thread; after a refusal it is abandoned and its files are the
// caller's to delete.
class DumpSplitter {
public:
    // Opens both files and writes their headers for `database`: "can't write <folder>".
    [[nodiscard]] base::Result<void> open(const std::filesystem::path& main, const std::filesystem::path& extras,
                                          std::string_view database);
    // Adds bytes, handling each line now complete; refused when a line is refused.
    [[nodiscard]] base::Result<void> feed(std::string_view bytes);
    // Handles a last line without a line feed and closes both files: "can't write <main> (is the
    // disk full?)" when any write failed.
    [[nodiscard]] base::Result<void> finish();
    // At least one line went to the routines and events file.
    [[nodiscard]] bool wrote_extras() const { return wrote_extras_; }

private:
    [[nodiscard]] base::Result<void> handle_line();
    [[nodiscard]] base::Result<void> replay_opening_sets();

    std::ofstream main_;
    std::ofstream extras_;
    std::filesystem::path main_path_;
    std::string pending_;  // the bytes after the last line feed
    DumpLineScanner scanner_;
    bool wrote_extras_ = false;
};

// Splits a dump file on disk: whether the extras file holds more than its header; "can't read
// <dump>", or the splitter's texts.
[[nodiscard]] base::Result<bool> split_dump_file(const std::filesystem::path& dump, const std::filesystem::path& main,
                                                 const std::filesystem::path& extras, std::string_view database);

}  // namespace zephrakon::core
