/*
 * Keeps a small text file of process groups in step with the children that run. Recording and
 * forgetting each read the whole file, change the list in memory and write it back under one
 * mutex, so threads don't lose each other's lines. At start-up the remaining lines are used to
 * kill leftover groups, and the file is removed.
 */
#include "core/processes/process_group_ledger.h"

#include <sstream>
#include <string>
#include <system_error>

#include "core/files/file_io.h"
#include "platform/process/process_tree.h"

namespace zephrakon::core {
namespace {

// Bounds what is read; a file that can't be read counts as an empty list.
constexpr std::size_t LedgerLimit = 1024 * 1024;

// A process id alone can be reused, so the start time tells two holders apart, and the boot id
// limits both to one run of the system.
struct Entry {
    std::string boot;
    int leader = 0;
    std::uint64_t ticks = 0;
};

std::vector<Entry> read_entries(const std::filesystem::path& file)
{
    std::vector<Entry> entries;
    std::istringstream lines(read_file_limited(file, LedgerLimit).value_or(""));
    Entry entry;
    // Reading stops at the first entry that doesn't parse, and what follows it is left out of the
    // next write. Fields are split at blanks, so the boot id can't contain one.
    while (lines >> entry.boot >> entry.leader >> entry.ticks)
        entries.push_back(entry);
    return entries;
}

void write_entries(const std::filesystem::path& file, const std::vector<Entry>& entries)
{
    std::string text;
    for (const Entry& entry : entries)
        text += entry.boot + " " + std::to_string(entry.leader) + " " + std::to_string(entry.ticks) + "\n";
    std::error_code no_folder;
    std::filesystem::create_directories(file.parent_path(), no_folder);
    (void)write_text_file(file, text);
}

}  // namespace

void ProcessGroupLedger::record(int leader)
{
    auto status = platform::read_process_status(leader);
    std::string boot = platform::boot_id();
    // Without a start time or boot id a later run couldn't recognise the group, so no line is
    // written.
    if (!status || boot.empty())
        return;
    std::lock_guard lock(mutex_);
    std::vector<Entry> entries = read_entries(file_);
    entries.push_back({boot, leader, status->start_ticks});
    write_entries(file_, entries);
}

void ProcessGroupLedger::forget(int leader)
{
    std::lock_guard lock(mutex_);
    std::vector<Entry> entries = read_entries(file_);
    // Matches the id alone, so lines for the same id from an earlier boot go too.
    std::erase_if(entries, [&](const Entry& entry) { return entry.leader == leader; });
    write_entries(file_, entries);
}

void ProcessGroupLedger::end_leftovers()
{
    std::lock_guard lock(mutex_);
    std::string boot = platform::boot_id();
    for (const Entry& entry : read_entries(file_)) {
        // Processes don't survive a reboot, so an id from another boot could only belong to a
        // stranger now. An unknown boot id matches nothing.
        if (!boot.empty() && entry.boot == boot)
            platform::kill_group_members(entry.leader, entry.ticks);
    }
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
}

}  // namespace zephrakon::core
