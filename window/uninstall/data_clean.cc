/*
 * Stops the service, then deletes the ticked parts of the data folder while keeping the projects
 * out of reach. The order in clean_step matters: nothing may still run from the folder, and
 * config.json must load, because projects_guard builds the list of protected folders from it.
 * Trouble up to that point ends the step with a message. Later trouble with a login entry or a
 * single item becomes a line in the answer's problems, and the rest goes on.
 */
#include "window/uninstall/data_clean.h"

#include <chrono>

#include "client/service_control.h"
#include "core/cleanup/clean_paths.h"
#include "core/cleanup/clean_removal.h"
#include "core/ipc/channel_name.h"
#include "core/settings/config_file.h"
#include "core/settings/data_folder.h"
#include "core/settings/shared_www.h"
#include "platform/installer/install_places.h"
#include "platform/installer/product_record.h"
#include "window/uninstall/login_entries.h"
#include "window/uninstall/running_check.h"

namespace zephrakon::window {

namespace {

// The two limits are spent one after the other: this one by the stop request, GoneLimit by the
// wait for the processes to end.
constexpr std::uint32_t StopTimeLimitMs = 60000;
constexpr auto GoneLimit = std::chrono::milliseconds(60000);

// The two lists run in parallel, the label at an index naming the folder at the same index, so
// they may only grow together.
void keep_folder(core::CleanContext& context, const std::filesystem::path& folder, std::string label)
{
    context.protected_folders.push_back(folder);
    context.labels.push_back(std::move(label));
}

// The folders the clean-up never enters nor removes: every project, the projects folder and the
// shared sites' www folder, wherever they are.
core::CleanContext projects_guard(const core::AppConfig& config)
{
    core::CleanContext context;
    // The label comes back as the explanation of a skipped item: a project named "shop" gives
    // "project:shop".
    for (const core::Project& project : config.projects)
        keep_folder(context, project.path, "project:" + project.name);
    // The config's projects_dir wins over the default; with neither, the guard holds just the
    // registered projects and the www folders.
    if (const auto projects = config.projects_dir ? config.projects_dir : core::default_projects_dir())
        keep_folder(context, *projects, "projects");
    for (const std::filesystem::path& www : core::named_www_dirs(config))
        keep_folder(context, www, "www");
    context.now = std::filesystem::file_time_type::clock::now();
    return context;
}

// A "data" folder that is a link holds no databases of ours: nothing is listed there, and the
// user hears that the databases stayed.
void note_linked_databases(const std::filesystem::path& data_folder, UninstallTicks ticks, core::CleanResult& result)
{
    const auto homes = core::DataFolder(data_folder).database_homes();
    std::error_code error;
    // symlink_status looks at the link itself, where status would follow it and report the target.
    // With the error code a missing folder is simply not a link and nothing is thrown.
    if (ticks.databases && std::filesystem::is_symlink(std::filesystem::symlink_status(homes, error)))
        core::add_skipped(&result.skipped_items, data_folder, homes, "link", "");
}

void remove_items(const std::filesystem::path& data_folder, UninstallTicks ticks, const core::CleanContext& guard,
                  UninstallAnswer& answer)
{
    core::CleanResult result;
    for (const std::filesystem::path& path :
         uninstall_data_paths(data_folder, ticks.runtimes_and_caches, ticks.databases)) {
        // The guard is asked before each deletion; a protected path is left whole and listed with
        // its label.
        if (const auto label = core::protected_by(path, data_folder, guard, true)) {
            core::add_skipped(&result.skipped_items, data_folder, path, "protected", *label);
            continue;
        }
        std::error_code error;
        // A link to a folder counts as no folder here, so it is handed over as a single item and
        // not as a tree to walk.
        const bool folder = std::filesystem::is_directory(std::filesystem::symlink_status(path, error));
        const core::DeleteOutcome outcome = core::delete_item({path, 0, folder, true}, result, {});
        if (outcome == core::DeleteOutcome::removed)
            answer.deleted += (answer.deleted.empty() ? "" : "\n") + core::clean_display_path(path, data_folder);
        else if (outcome == core::DeleteOutcome::left)
            core::add_skipped(&result.skipped_items, data_folder, path, "in_use", "");
    }
    // This has to come before the loop below, which copies the skipped items into the answer; a
    // later note would be lost.
    note_linked_databases(data_folder, ticks, result);
    for (const core::SkippedItem& item : result.skipped_items)
        answer.problems.push_back(item.path + ": " + item.explanation);
}

// Empty when there are no install places or no product with this upgrade code is found.
std::string installed_product_code()
{
    const auto places = platform::default_install_places(std::nullopt);
    const auto product =
        places ? platform::find_related_product(places->products_folder, ZEPHRAKON_UPGRADE_CODE) : std::nullopt;
    return product ? product->product_code : std::string();
}

}  // namespace

UninstallAnswer clean_step(UninstallTicks ticks, const std::filesystem::path& data_folder,
                           const std::function<void()>& stopped)
{
    UninstallAnswer answer;
    answer.step = UninstallStep::clean;
    const std::string instance = core::ipc::instance_name();
    // A refused stop doesn't end the step: what counts is whether the processes are gone. The
    // error is kept only to explain a wait that fails.
    const auto stop = client::stop_service(instance, StopTimeLimitMs);
    const std::string stop_error = stop ? std::string() : stop.error();
    if (!wait_service_gone(instance, core::DataFolder(data_folder).runtimes(), GoneLimit)) {
        answer.stopped = false;
        answer.message = stop_error.empty() ? "zephrakond or one of its runtimes is still running" : stop_error;
        return answer;
    }
    if (stopped)
        stopped();
    const auto config = core::load_config(core::DataFolder(data_folder).config_file());
    // On this path the service is already down and `stopped` has been called, though nothing was
    // deleted.
    if (!config) {
        answer.message = "config.json can't be read, so Zephrakon can't tell which folders hold projects; nothing "
                         "was deleted";
        return answer;
    }
    // This assigns the problems while remove_items appends to them, so swapping the two calls
    // would drop the lines about the data folder.
    answer.problems = remove_login_entries(core::DataFolder(data_folder).shims());
    remove_items(data_folder, ticks, projects_guard(*config), answer);
    answer.product_code = installed_product_code();
    return answer;
}

}  // namespace zephrakon::window
