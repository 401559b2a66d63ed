/*
 * Reads the folders replies into records. A first reply builds a full record by merging into the
 * defaults, and later replies, which may hold only some of the members, are merged into the same
 * record. A clean-up reply can thus be read twice: for its own result, and to lower the data size
 * already shown.
 */
#include "client/folder_replies.h"

#include "base/encodings/json_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {
namespace {

using nlohmann::json;
namespace keys = core::protocol::keys;

// Items without a path are dropped, so the list can be shorter than the one in the reply.
std::vector<CleanUpProblem> read_problems(const json& result)
{
    std::vector<CleanUpProblem> problems;
    const json* items = base::array_member(result, keys::SkippedItems);
    if (items == nullptr)
        return problems;
    for (const json& item : *items) {
        auto path = base::text_or_empty(item, keys::Path);
        if (path.empty())
            continue;
        problems.push_back({path, base::text_or_empty(item, keys::Why), base::text_or_empty(item, keys::Reason),
                            base::text_or_empty(item, keys::Inside)});
    }
    return problems;
}

}  // namespace

std::optional<DataFolders> read_data_folders(const json& result)
{
    // A merge alone would accept a reply with no data folder, so that is ruled out first.
    if (!result.is_object() || base::text_member(result, keys::DataDir) == nullptr)
        return std::nullopt;
    DataFolders folders;
    merge_data_folders(folders, result);
    return folders;
}

void merge_data_folders(DataFolders& folders, const json& result)
{
    if (!result.is_object())
        return;
    // "custom" marks a reply that carries the projects folders; without it the three members keep
    // their values.
    if (result.contains(keys::Custom)) {
        folders.projects_dir = base::text_or_empty(result, keys::ProjectsDir);
        folders.default_projects_dir = base::text_or_empty(result, keys::DefaultProjectsDir);
        folders.custom = base::bool_member(result, keys::Custom).value_or(false);
    }
    // The size goes with the folder it was counted for, so a reply with "data_dir" replaces all
    // three members and any "freed" beside it is not subtracted again.
    if (result.contains(keys::DataDir)) {
        folders.data_dir = base::text_or_empty(result, keys::DataDir);
        folders.data_bytes = base::uint64_member(result, keys::DataBytes).value_or(0);
        folders.data_complete = base::bool_member(result, keys::DataComplete).value_or(true);
    } else if (result.contains(keys::Freed)) {
        // The sizes are unsigned, so the difference stops at 0 instead of wrapping: 500 less 200
        // gives 300, and 500 less 700 gives 0.
        auto freed = base::uint64_member(result, keys::Freed).value_or(0);
        folders.data_bytes = freed < folders.data_bytes ? folders.data_bytes - freed : 0;
    }
    // These three fall back to the present value, so a reply without them changes nothing.
    folders.logs_bytes = base::uint64_member(result, keys::LogsBytes).value_or(folders.logs_bytes);
    folders.leftovers_bytes = base::uint64_member(result, keys::LeftoversBytes).value_or(folders.leftovers_bytes);
    folders.installing = base::bool_member(result, keys::Installing).value_or(folders.installing);
}

CleanUpResult read_clean_up_result(const json& result)
{
    return CleanUpResult{base::uint64_member(result, keys::Freed).value_or(0),
                         base::uint64_member(result, keys::Skipped).value_or(0), read_problems(result)};
}

}  // namespace zephrakon::client
