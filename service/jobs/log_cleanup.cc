#include "service/jobs/log_cleanup.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "core/cleanup/clean_category.h"
#include "core/cleanup/clean_paths.h"
#include "core/cleanup/clean_removal.h"
#include "core/encodings/ascii_text.h"
#include "core/encodings/text_paths.h"
#include "core/files/lexical_path.h"
#include "core/settings/data_folder.h"
#include "platform/fs/no_follow_removal.h"

namespace zephrakon::service {
using namespace core;

namespace fs = std::filesystem;

namespace {

// A current log must have been left alone this long before it is emptied.
constexpr auto QuietTime = std::chrono::hours(24);

bool is_rotation_number(std::string_view suffix)
{
    if (suffix.empty() || suffix.size() > 10 || suffix.front() < '0' || suffix.front() > '9')
        return false;
    return std::all_of(suffix.begin(), suffix.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

}  // namespace

std::vector<fs::path> log_folders(const fs::path& data_folder)
{
    const core::DataFolder folder(data_folder);
    return {folder.web_logs(), folder.web_apps(), folder.cli_php()};
}

bool is_rotated_log(std::string_view name)
{
    const std::string lower = ascii_lower(name);
    if (lower.size() < 5)
        return false;
    const std::size_t mark = lower.find(".log.");
    if (mark == std::string::npos || mark == 0)
        return false;
    std::string_view suffix = std::string_view(lower).substr(mark + 5);
    for (const std::string_view packed : {".gz", ".zip", ".bz2", ".xz"}) {
        if (suffix.ends_with(packed)) {
            suffix.remove_suffix(packed.size());
            break;
        }
    }
    for (const std::string_view word : {"gz", "zip", "bz2", "xz", "old", "bak"})
        if (suffix == word)
            return true;
    return is_rotation_number(suffix);
}

bool is_clean_log(const fs::path& data_folder, const fs::path& path)
{
    const std::string name = ascii_lower(path.filename().native());
    if (name.empty() || name.front() == '.')
        return false;
    if (name.size() >= 11 && name.find(".access.log") != std::string::npos)
        return false;
    if (!name.ends_with(".log") && !is_rotated_log(name))
        return false;
    const fs::path folder = lexically_normal_path(path.parent_path());
    const auto folders = log_folders(data_folder);
    return std::any_of(folders.begin(), folders.end(),
                       [&](const fs::path& log_folder) { return lexically_normal_path(log_folder) == folder; });
}

LogVerdict log_verdict(const fs::path& data_folder, const fs::path& path, const CleanContext& context)
{
    if (!is_clean_log(data_folder, path))
        return {std::nullopt, "not_allowed", {}};
    if (auto protecting = protected_by(path, data_folder, context, true))
        return {std::nullopt, "protected", std::move(*protecting)};
    fs::path link;
    if (!no_link_below(data_folder, path, link))
        return {std::nullopt, link.empty() ? "not_allowed" : "link", {}};
    const auto facts = platform::entry_facts_no_follow(path);
    if (!facts || facts->kind == platform::EntryKind::missing)
        return {};
    if (facts->kind != platform::EntryKind::file)
        return {std::nullopt, facts->kind == platform::EntryKind::link ? "link" : "not_allowed", {}};
    if (facts->size == 0)
        return {};
    if (is_rotated_log(path.filename().native()))
        return {CleanItem{path, facts->size, false, true}, {}, {}};
    if (facts->written > context.now - QuietTime)
        return {};
    if (facts->links != 1)
        return {std::nullopt, "hard_link", {}};
    return {CleanItem{path, facts->size, false, false}, {}, {}};
}

std::vector<CleanItem> list_old_logs(const fs::path& data_folder, const CleanContext& context,
                                     std::vector<SkippedItem>* skipped)
{
    std::vector<CleanItem> items;
    for (const fs::path& folder : log_folders(data_folder)) {
        if (!walkable_folder(data_folder, folder, context, skipped))
            continue;
        std::error_code error;
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
            const fs::path& path = entry->path();
            if (!is_valid_utf8(path.filename().native()) || !is_clean_log(data_folder, path))
                continue;
            auto verdict = log_verdict(data_folder, path, context);
            if (verdict.item)
                items.push_back(std::move(*verdict.item));
            else if (verdict.reason == "link" || verdict.reason == "protected" || verdict.reason == "hard_link")
                add_skipped(skipped, data_folder, path, verdict.reason, verdict.label);
        }
    }
    return items;
}

CleanResult remove_old_logs(const fs::path& data_folder, const std::vector<CleanItem>& items,
                            const CleanContext& context)
{
    CleanResult result;
    const CleanFileOperation remover = context.remover ? context.remover : CleanFileOperation(delete_file);
    for (const CleanItem& listed : items) {
        const LogVerdict verdict = log_verdict(data_folder, listed.path, context);
        const auto& item = verdict.item;
        if (!item) {
            if (!verdict.reason.empty())
                add_skipped(&result.skipped_items, data_folder, listed.path, verdict.reason, verdict.label);
            continue;
        }
        std::error_code error;
        if (item->remove)
            remover(*item, error);
        else if (context.emptier)
            context.emptier(*item, error);
        else
            empty_or_delete_file(item->path, false, context.now - QuietTime, error);
        if (error) {
            const std::string why = reason_of(error);
            if (!why.empty())
                add_skipped(&result.skipped_items, data_folder, item->path, why, "");
            continue;
        }
        result.freed += item->bytes;
        ++result.done;
    }
    result.skipped = static_cast<std::int64_t>(result.skipped_items.size());
    return result;
}

std::int64_t clean_bytes(const std::vector<CleanItem>& items)
{
    std::int64_t bytes = 0;
    for (const CleanItem& item : items)
        bytes += item.bytes;
    return bytes;
}

}  // namespace zephrakon::service
