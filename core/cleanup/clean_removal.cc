/*
 * Deletes or empties single files and removes whole trees without following links, by handing the
 * work to the platform layer and turning its answers into std::error_code. Single files go through
 * empty_or_delete_file, which delete_file narrows to the CleanFileOperation signature. Whole items
 * go through delete_item, which looks at the disk before and, if need be, after the removal to
 * settle its outcome.
 */
#include "core/cleanup/clean_removal.h"

#include "core/cleanup/clean_category.h"
#include "platform/fs/no_follow_removal.h"

namespace zephrakon::core {

namespace fs = std::filesystem;

namespace {

// A refusal that carries no cause becomes io_error, because an empty code would read as success.
std::error_code error_of(const base::Result<platform::FileCleanOutcome>& outcome)
{
    // The errno of a failed call, in the portable category that std::errc compares with.
    if (!outcome)
        return outcome.refusal().cause ? std::error_code(outcome.refusal().cause.value(), std::generic_category())
                                       : std::make_error_code(std::errc::io_error);
    switch (*outcome) {
    case platform::FileCleanOutcome::done:
        return {};
    case platform::FileCleanOutcome::link:
        return make_clean_error(CleanError::link);
    case platform::FileCleanOutcome::hard_link:
        return make_clean_error(CleanError::hard_link);
    case platform::FileCleanOutcome::written_recently:
        return make_clean_error(CleanError::written_recently);
    case platform::FileCleanOutcome::missing:
        return make_clean_error(CleanError::gone);
    }
    return {};
}

// An entry whose facts can't be read counts as existing, so delete_item doesn't mistake an
// unreadable path for a missing one.
bool exists_no_follow(const fs::path& path)
{
    const auto facts = platform::entry_facts_no_follow(path);
    return !facts || facts->kind != platform::EntryKind::missing;
}

}  // namespace

void empty_or_delete_file(const fs::path& path, bool remove, std::optional<fs::file_time_type> cut_off,
                          std::error_code& error)
{
    error = error_of(remove ? platform::delete_file_no_follow(path) : platform::empty_file_no_follow(path, cut_off));
}

void delete_file(const CleanItem& item, std::error_code& error)
{
    empty_or_delete_file(item.path, true, std::nullopt, error);
}

DeleteOutcome delete_item(const CleanItem& item, CleanResult& result, const CleanFileOperation& remover)
{
    if (!exists_no_follow(item.path))
        return DeleteOutcome::nothing_there;
    std::function<platform::TreeFileStep(const fs::path&)> remove_file;
    if (remover) {
        remove_file = [&remover](const fs::path& file) {
            std::error_code error;
            // The remover gets a fresh item for each file with bytes set to 0, so it can't rely on
            // the size.
            remover(CleanItem{file, 0, false, true}, error);
            if (!error)
                return platform::TreeFileStep::removed;
            return reason_of(error).empty() ? platform::TreeFileStep::passed_over : platform::TreeFileStep::failed;
        };
    }
    const platform::TreeRemoval removal = platform::remove_tree_no_follow(item.path, remove_file);
    // Added before the outcome is settled, so an item that is only partly removed still counts
    // what went.
    result.freed += removal.freed;
    // An incomplete removal still counts as removed when the path itself is gone by now.
    if (removal.all_removed || !exists_no_follow(item.path))
        return DeleteOutcome::removed;
    return DeleteOutcome::left;
}

bool plain_file_size(const fs::path& path, std::int64_t& size)
{
    const auto facts = platform::entry_facts_no_follow(path);
    if (!facts || facts->kind != platform::EntryKind::file)
        return false;
    size = facts->size;
    return true;
}

}  // namespace zephrakon::core
