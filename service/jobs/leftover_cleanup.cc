#include "service/jobs/leftover_cleanup.h"

#include <string>
#include <system_error>

#include "core/cleanup/clean_paths.h"
#include "core/cleanup/clean_removal.h"
#include "core/encodings/text_paths.h"
#include "core/files/lexical_path.h"
#include "core/settings/data_folder.h"
#include "platform/fs/no_follow_removal.h"
#include "service/jobs/folder_size.h"

namespace zephrakon::service {
using namespace core;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// The entries directly in a folder whose names are UTF-8; a folder that can't be listed has none.
std::vector<fs::path> entries_of(const fs::path& folder)
{
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        if (is_valid_utf8(entry->path().filename().native()))
            entries.push_back(entry->path());
    return entries;
}

platform::EntryFacts facts_of(const fs::path& path, bool& readable)
{
    const auto facts = platform::entry_facts_no_follow(path);
    readable = facts.ok();
    return facts ? *facts : platform::EntryFacts{};
}

struct Listing {
    const fs::path& data_folder;
    const CleanContext& context;
    std::vector<SkippedItem>* skipped;
    Clock::time_point deadline;
    std::vector<CleanItem> items;
};

void collect_leftover(Listing& listing, const fs::path& entry)
{
    bool readable = false;
    const platform::EntryFacts facts = facts_of(entry, readable);
    if (!readable || !is_leftover(listing.data_folder, entry))
        return;
    if (const auto label = protected_by(entry, listing.data_folder, listing.context, true)) {
        add_skipped(listing.skipped, listing.data_folder, entry, "protected", *label);
        return;
    }
    if (facts.kind == platform::EntryKind::missing)
        return;
    if (facts.kind == platform::EntryKind::folder) {
        listing.items.push_back({entry, folder_size(entry, listing.deadline).bytes, true, true});
        return;
    }
    listing.items.push_back({entry, facts.size, false, true});
}

void list_downloads(Listing& listing)
{
    const fs::path downloads = DataFolder(listing.data_folder).downloads();
    if (!walkable_folder(listing.data_folder, downloads, listing.context, listing.skipped))
        return;
    for (const fs::path& entry : entries_of(downloads)) {
        if (!is_leftover(listing.data_folder, entry))
            continue;
        if (const auto label = protected_by(entry, listing.data_folder, listing.context, true)) {
            add_skipped(listing.skipped, listing.data_folder, entry, "protected", *label);
            continue;
        }
        std::int64_t size = 0;
        if (plain_file_size(entry, size))
            listing.items.push_back({entry, size, false, true});
    }
}

void list_runtime_folders(Listing& listing)
{
    const fs::path runtimes = DataFolder(listing.data_folder).runtimes();
    if (!walkable_folder(listing.data_folder, runtimes, listing.context, listing.skipped))
        return;
    for (const fs::path& kind_folder : entries_of(runtimes)) {
        bool readable = false;
        const platform::EntryFacts facts = facts_of(kind_folder, readable);
        if (!readable)
            continue;
        if (facts.kind == platform::EntryKind::link) {
            add_skipped(listing.skipped, listing.data_folder, kind_folder, "link", "");
            continue;
        }
        if (facts.kind == platform::EntryKind::folder)
            for (const fs::path& entry : entries_of(kind_folder))
                collect_leftover(listing, entry);
    }
}

bool parent_is(const fs::path& path, const fs::path& folder)
{
    return lexically_normal_path(path.parent_path()) == lexically_normal_path(folder);
}

}  // namespace

bool is_leftover(const fs::path& data_folder, const fs::path& path)
{
    const std::string name = path.filename().native();
    if (parent_is(path, DataFolder(data_folder).downloads()))
        return !name.starts_with(".") && (name.ends_with(".part") || name.ends_with(".download"));
    if (parent_is(path.parent_path(), DataFolder(data_folder).runtimes()))
        return name.starts_with(".staging-") || name.starts_with(".removing-");
    if (parent_is(path, DataFolder(data_folder).templates()))
        return name.starts_with("job-");
    return false;
}

std::vector<CleanItem> list_leftovers(const fs::path& data_folder, bool runtimes_busy, bool templates_busy,
                                      Clock::time_point deadline, const CleanContext& context,
                                      std::vector<SkippedItem>* skipped)
{
    Listing listing{data_folder, context, skipped, deadline, {}};
    if (!runtimes_busy) {
        list_downloads(listing);
        list_runtime_folders(listing);
    }
    if (!templates_busy) {
        const fs::path templates = DataFolder(data_folder).templates();
        if (walkable_folder(data_folder, templates, context, skipped))
            for (const fs::path& entry : entries_of(templates))
                collect_leftover(listing, entry);
    }
    return std::move(listing.items);
}

CleanResult remove_leftovers(const fs::path& data_folder, const std::vector<CleanItem>& items,
                             const CleanContext& context)
{
    CleanResult result;
    const CleanFileOperation& remover = context.remover;
    for (const CleanItem& item : items) {
        if (!is_leftover(data_folder, item.path)) {
            add_skipped(&result.skipped_items, data_folder, item.path, "not_allowed", "");
            continue;
        }
        if (const auto label = protected_by(item.path, data_folder, context, true)) {
            add_skipped(&result.skipped_items, data_folder, item.path, "protected", *label);
            continue;
        }
        fs::path link;
        if (!no_link_below(data_folder, item.path.parent_path(), link)) {
            if (link.empty())
                add_skipped(&result.skipped_items, data_folder, item.path, "not_allowed", "");
            else
                add_skipped(&result.skipped_items, data_folder, link, "link", "");
            continue;
        }
        switch (delete_item(item, result, remover)) {
        case DeleteOutcome::removed:
            ++result.done;
            break;
        case DeleteOutcome::left:
            add_skipped(&result.skipped_items, data_folder, item.path, "in_use", "");
            break;
        case DeleteOutcome::nothing_there:
            break;
        }
    }
    result.skipped = static_cast<std::int64_t>(result.skipped_items.size());
    return result;
}

}  // namespace zephrakon::service
