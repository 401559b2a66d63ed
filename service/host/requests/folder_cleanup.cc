/*
 * Gathers the folders a clean-up has to respect and puts its outcome into JSON. clean_context
 * collects the projects, the projects folder and the shared www folders from the settings, and
 * clean_result_json lists what was freed and what was skipped, with reasons.
 */
#include "service/host/requests/folder_cleanup.h"

#include <string>

#include "base/encodings/json_members.h"
#include "core/encodings/text_paths.h"
#include "core/protocol/keys.h"
#include "core/settings/shared_www.h"
#include "service/projects/projects_folder.h"
#include "service/projects/shared_settings.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;

void protect(CleanContext& context, const std::filesystem::path& folder, std::string label)
{
    // The two lists run in parallel: a folder's label sits at the same index, so they must grow
    // together.
    context.protected_folders.push_back(folder);
    context.labels.push_back(std::move(label));
}

}  // namespace

CleanContext clean_context(const AppConfig& settings)
{
    CleanContext context;
    // Taken once, on the clock of file times, so it compares directly with a file's last write
    // time.
    context.now = std::filesystem::file_time_type::clock::now();
    for (const Project& project : settings.projects)
        protect(context, project.path, "project:" + project.name);
    if (const auto projects = projects_folder_choice(settings).in_use)
        protect(context, *projects, "projects");
    if (const auto shared = read_shared_settings(settings)) {
        if (const auto www = shared_www_dir(*shared))
            protect(context, *www, "www");
        return context;
    }
    // Reached only when the shared settings can't be read. With no single www folder known, all
    // the named ones are protected instead.
    for (const std::filesystem::path& www : named_www_dirs(settings))
        protect(context, www, "www");
    return context;
}

nlohmann::json clean_result_json(std::string_view what, const CleanResult& result)
{
    nlohmann::json items = nlohmann::json::array();
    for (const SkippedItem& item : result.skipped_items) {
        nlohmann::json entry = {{keys::Path, item.path}, {keys::Why, item.reason}, {keys::Reason, item.explanation}};
        if (!item.inside.empty())
            entry[keys::Inside] = item.inside;
        items.push_back(std::move(entry));
    }
    return {{keys::What, what},
            {keys::Freed, result.freed},
            {keys::Done, result.done},
            {keys::Skipped, result.skipped_items.size()},
            {keys::SkippedItems, std::move(items)}};
}

}  // namespace zephrakon::service
