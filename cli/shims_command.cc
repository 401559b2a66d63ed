#include "cli/shims_command.h"

#include <iomanip>
#include <system_error>

#include "core/desktop/user_path.h"
#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/runtimes/runtime_layout.h"
#include "core/runtimes/tool_resolution.h"
#include "core/settings/data_folder.h"
#include "core/system/environment_variable.h"
#include "platform/process/own_process.h"
#include "platform/process/own_process_id.h"

namespace zephrakon::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* ShimFileName = "zephrakon-shim";

std::string shown(const fs::path& path)
{
    return core::is_valid_utf8(path.native()) ? core::path_to_utf8(path) : path.native();
}

// The links, files and folders below `folder` go, depth first; a link is removed itself and never
// followed, so nothing outside the folder is touched.
bool remove_tree(const fs::path& folder, std::error_code& error)
{
    fs::file_status status = fs::symlink_status(folder, error);
    if (error) {
        if (status.type() == fs::file_type::not_found) {
            error.clear();
            return true;
        }
        return false;
    }
    if (fs::is_directory(status)) {
        std::vector<fs::path> entries;
        for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator(); it.increment(error))
            entries.push_back(it->path());
        if (error)
            return false;
        for (const fs::path& entry : entries) {
            if (!remove_tree(entry, error))
                return false;
        }
    }
    fs::remove(folder, error);
    return !error;
}

int install(const fs::path& shims, const std::optional<fs::path>& source, std::ostream& out, std::ostream& err)
{
    if (!source || !core::runtime_layout::is_regular_file_path(*source)) {
        err << "zephrakon-shim is missing next to this program.\n";
        return 1;
    }
    std::error_code ignored;
    fs::create_directories(shims, ignored);  // a failure shows when the copy is written
    std::vector<fs::path> leftovers;
    for (fs::directory_iterator it(shims, ignored); !ignored && it != fs::directory_iterator(); it.increment(ignored)) {
        if (it->path().filename().native().find(".old-") != std::string::npos)
            leftovers.push_back(it->path());
    }
    for (const fs::path& leftover : leftovers)
        fs::remove(leftover, ignored);  // a shim still running stays for a later install

    std::string suffix = ".old-" + std::to_string(platform::own_process_id());
    std::string extension = source->extension().native();
    fs::path copy = shims / (ShimFileName + extension);
    remove_aside(suffix, copy);
    std::error_code copy_error;
    fs::copy_file(*source, copy, fs::copy_options::overwrite_existing, copy_error);
    if (copy_error) {
        err << "Can't write " << shown(copy) << ": " << core::system_error_text(copy_error) << "\n";
        return 1;
    }
    for (const std::string& name : core::shim_tool_names()) {
        fs::path file = shims / (name + extension);
        remove_aside(suffix, file);
        std::error_code link_error;
        fs::create_hard_link(copy, file, link_error);
        if (!link_error)
            continue;
        std::error_code file_error;
        fs::copy_file(copy, file, fs::copy_options::overwrite_existing, file_error);
        if (file_error) {
            err << "Can't write " << shown(file) << ": " << core::system_error_text(file_error) << "\n";
            return 1;
        }
    }
    const base::Result<core::PathEditResult> path = core::add_to_user_path(shims);
    if (!path) {
        err << path.error() << "\n";
        return 1;
    }
    out << "Shims for php, node, npm, npx, composer, python and pip are in " << shown(shims) << "\n"
        << (*path == core::PathEditResult::changed ? "Added to your Path. " : "Already on your Path. ")
        << "New terminals use them once you log in again.\n";
    print_path_order_note(shims, out);
    return 0;
}

int remove(const fs::path& shims, std::ostream& out, std::ostream& err)
{
    const base::Result<core::PathEditResult> path = core::remove_from_user_path(shims);
    if (!path) {
        err << path.error() << "\n";
        return 1;
    }
    std::error_code remove_error;
    if (!remove_tree(shims, remove_error)) {
        err << "Taken off your Path, but " << shown(shims) << " can't be removed ("
            << core::system_error_text(remove_error) << "; is a shim still running?).\n";
        return 1;
    }
    out << "The shims are removed" << (*path == core::PathEditResult::changed ? ", and taken off your Path" : "")
        << ".\n";
    return 0;
}

int show(const fs::path& shims, const fs::path& data_folder, std::ostream& out)
{
    bool on_path = core::is_on_user_path(shims);
    out << "Shims folder: " << shown(shims)
        << (on_path ? "  (on your Path)" : "  (not on your Path: zeph shims install)") << "\n";
    if (on_path)
        print_path_order_note(shims, out);
    std::error_code folder_error;
    fs::path folder = fs::current_path(folder_error);
    for (const std::string& name : core::shim_tool_names()) {
        auto plan = core::resolve_tool(name, folder, data_folder);
        out << "  " << std::left << std::setw(10) << name;
        if (plan)
            out << shown(plan->program) << (plan->version.empty() ? "" : "  (" + plan->version + ")");
        else
            out << "-  " << plan.error();
        out << "\n";
    }
    return 0;
}

}  // namespace

void remove_aside(const std::string& suffix, const fs::path& file)
{
    std::error_code error;
    fs::file_status status = fs::symlink_status(file, error);
    if (error || status.type() == fs::file_type::not_found)
        return;
    fs::rename(file, fs::path(file.native() + suffix), error);
    if (error)
        remove_tree(file, error);
}

void print_path_order_note(const fs::path& shims_folder, std::ostream& out)
{
    std::error_code ignored;
    fs::path target = fs::weakly_canonical(shims_folder, ignored);
    // A new login puts the shims folder first unless it is on the Path already; what comes before it
    // (a version manager's own shims, say) still wins.
    std::string search = core::path_with_folder(core::get_env_utf8("PATH").value_or(""), shown(shims_folder));
    for (const std::string& name : core::shim_tool_names()) {
        auto found = core::find_on_path(name, search);
        if (!found)
            continue;
        if (fs::weakly_canonical(found->parent_path(), ignored) != target)
            out << "  Note: " << name << " in a new terminal runs " << shown(*found)
                << ", which comes first on the Path; Zephrakon's " << name << " is used only where that's removed.\n";
    }
}

int shims_row(const CommandLine& line, Console& console)
{
    return shims_command(line.words, line.data_folder, platform::sibling_program_path(ShimFileName), console.out,
                         console.err);
}

int shims_command(const std::vector<std::string>& words, const std::optional<fs::path>& data_folder,
                  const std::optional<fs::path>& shim_program, std::ostream& out, std::ostream& err)
{
    if (!data_folder) {
        err << "Zephrakon can't find its folder (XDG_DATA_HOME or HOME).\n";
        return 1;
    }
    fs::path shims = core::DataFolder(*data_folder).shims();
    if (words.size() < 2)
        return show(shims, *data_folder, out);
    if (words[1] == "install")
        return install(shims, shim_program, out, err);
    if (words[1] == "remove")
        return remove(shims, out, err);
    err << "Usage: zeph shims [install|remove]\n";
    return 2;
}

}  // namespace zephrakon::cli
