/*
 * Turns a tool name and a folder into a LaunchPlan. resolve_tool first lets tool_command read the
 * project, list the installed runtimes and hand over to the PHP, Node or Python branch; a failure
 * there leads to the search along PATH only outside a project. The branches end in
 * reject_shim_program and the PATH search skips shims by itself, because a shim given a shim to
 * run could go round in a loop. Nothing is kept between calls except the fixed list of tool names.
 */
#include "core/runtimes/tool_resolution.h"

#include <algorithm>
#include <system_error>

#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/numbers/version.h"
#include "core/php/php_custom_ini.h"
#include "core/php/php_effective_settings.h"
#include "core/php/php_ini_text.h"
#include "core/php/php_settings.h"
#include "core/projects/project_file.h"
#include "core/projects/project_settings_check.h"
#include "core/runtimes/runtime_layout.h"
#include "core/settings/config_file.h"
#include "core/settings/data_folder.h"
#include "core/system/environment_variable.h"
#include "platform/process/own_process.h"

namespace zephrakon::core {
namespace {

namespace fs = std::filesystem;
namespace layout = runtime_layout;

constexpr std::size_t IniFileLimit = 262'144;

// Gives the text used in messages, arguments and environment values. A path that isn't valid UTF-8
// keeps its raw bytes, so a file name in another encoding still reaches the started program
// unchanged.
std::string shown(const fs::path& path)
{
    return is_valid_utf8(path.native()) ? path_to_utf8(path) : path.native();
}

bool is_tool(std::string_view tool)
{
    const auto& names = shim_tool_names();
    return std::find(names.begin(), names.end(), tool) != names.end();
}

// The shims folder with its existing part resolved; empty when that fails.
fs::path canonical_shims(const fs::path& data_folder)
{
    std::error_code error;
    // weakly_canonical accepts a folder that doesn't exist yet, so a data folder without shims
    // still gives a path to compare with.
    fs::path folder = fs::weakly_canonical(DataFolder(data_folder).shims(), error);
    return error ? fs::path() : folder;
}

// On POSIX this compares device and inode, so hard links and symbolic links to one file count as
// the same. A path that doesn't exist gives false.
bool same_file(const fs::path& a, const fs::path& b)
{
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

// The per-series settings of config.json; none when the file can't be read.
std::map<std::string, PhpSeriesSettings> series_settings_of(const fs::path& data_folder)
{
    auto config = load_config(config_path(data_folder));
    return config ? read_php_settings(*config, nullptr) : std::map<std::string, PhpSeriesSettings>{};
}

base::Result<void> ensure_ini_file(const fs::path& path, const std::string& text)
{
    // A failed read gives an empty optional, which equals no string, so it leads on to the write.
    // Equal text leaves the file untouched.
    if (read_file_limited(path, IniFileLimit) == text)
        return base::succeeded();
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);  // a failure shows in the write
    auto written = write_text_file(path, text);
    // Another process may have written the same text meanwhile.
    if (!written && read_file_limited(path, IniFileLimit) == text)
        return base::succeeded();
    return written;
}

base::Result<LaunchPlan> node_command(std::string_view tool, const std::vector<InstalledRuntime>& installed,
                                      const ProjectSettings& settings, const fs::path& data_folder)
{
    // A project without a wish passes an empty prefix, which lets through every version that can
    // be parsed.
    auto runtime = choose_runtime(installed, "node", settings.node.value_or(""));
    if (!runtime)
        return base::failed(missing_runtime_message("Node", "node", settings.node));
    auto node = layout::node_exe(runtime->folder);
    auto npm = layout::npm_cli_js(runtime->folder);
    // All three tools need node itself, but only npm and npx need npm's script, so an install
    // without npm still runs plain node.
    if (!node || (tool != "node" && !npm))
        return base::failed("Node " + runtime->version + " in " + shown(runtime->folder) + " has no node or npm");
    LaunchPlan plan;
    plan.program = *node;
    plan.version = runtime->version;
    if (tool != "node") {
        // npx is found through npm: its script lies beside npm-cli.js, in node_modules/npm/bin.
        // Both uses of `npm` rely on the check above having refused a missing one.
        fs::path script = tool == "npm" ? *npm : npm->parent_path() / layout::NpxCliScript;
        if (!layout::is_regular_file_path(script))
            return base::failed("Node " + runtime->version + " has no " + shown(script.filename()));
        // The script becomes node's first argument, so "npm install" runs as node
        // <folder>/node_modules/npm/bin/npm-cli.js install.
        plan.args.push_back(shown(script));
    }
    return reject_shim_program(std::move(plan), data_folder);
}

base::Result<LaunchPlan> python_command(std::string_view tool, const std::vector<InstalledRuntime>& installed,
                                        const ProjectVersions& project, const fs::path& data_folder)
{
    LaunchPlan plan;
    // The environment counts only when its python is a regular file; an empty .venv folder falls
    // through to the installed runtimes. A usable one wins even over a Python version named in the
    // settings.
    if (project.project_dir && layout::is_regular_file_path(layout::venv_python(*project.project_dir))) {
        plan.program = layout::venv_python(*project.project_dir);
        std::string scripts = shown(layout::venv_scripts_folder(*project.project_dir));
        std::string path = get_env_utf8("PATH").value_or("");
        plan.env.emplace_back("VIRTUAL_ENV", shown(layout::venv_folder(*project.project_dir)));
        // The environment's programs go first so they are found before others of the same name.
        // Without a PATH the colon is left out, because an empty entry would mean the current
        // directory.
        plan.env.emplace_back("PATH", path.empty() ? scripts : scripts + ":" + path);
        plan.version = ".venv";
    } else {
        const std::optional<std::string>& wanted = project.settings.python;
        auto runtime = choose_runtime(installed, "python", wanted.value_or(""));
        // A chosen install that lacks its python file ends in the same message as no install at
        // all; no second choice is tried.
        std::optional<fs::path> python = runtime ? layout::python_exe(runtime->folder) : std::nullopt;
        if (!python)
            return base::failed(missing_runtime_message("Python", "python", wanted));
        plan.program = *python;
        plan.version = runtime->version;
    }
    // Running pip as a module ties it to the python chosen above. Assigning the list loses
    // nothing, as neither branch has set arguments.
    if (tool == "pip")
        plan.args = {"-m", "pip"};
    return reject_shim_program(std::move(plan), data_folder);
}

}  // namespace

const std::vector<std::string>& shim_tool_names()
{
    // Built on first use, which the language makes thread-safe, and never changed, so callers may
    // keep the reference.
    static const std::vector<std::string> names = {"php", "node", "npm", "npx", "composer", "python", "pip"};
    return names;
}

// With "Node", "node" and a wanted "20" the text ends in "zeph install node 20"; without a wanted
// version it names no number.
std::string missing_runtime_message(std::string_view display, std::string_view install,
                                    const std::optional<std::string>& wanted)
{
    std::string display_text(display);
    std::string install_text(install);
    if (wanted)
        return "this project asks for " + display_text + " " + *wanted +
            ", which isn't installed; install it with: zeph install " + install_text + " " + *wanted;
    return "no " + display_text + " is installed; install one with: zeph install " + install_text;
}

base::Result<ProjectVersions> project_versions(const fs::path& folder)
{
    ProjectVersions result;
    auto file = find_project_file(folder);
    // No project file is a success, not an error: the caller gets default settings and no
    // project_dir, which also makes python_command pass over any virtual environment.
    if (!file)
        return result;
    auto text = read_file_limited(*file, ProjectFileLimit);
    ConfigResult checked;
    if (text)
        checked = check_project_settings(*text);
    if (text && checked.settings) {
        result.project_dir = file->parent_path();
        result.settings = std::move(*checked.settings);
        return result;
    }
    // A failed read and a refusal that lists no error share the general text. The test also keeps
    // front() below from being called on an empty list.
    if (!text || checked.errors.empty())
        return base::failed(shown(*file) + " can't be read");
    return base::failed(shown(*file) + ": " + checked.errors.front().key + " " + checked.errors.front().message);
}

std::optional<InstalledRuntime> choose_runtime(const std::vector<InstalledRuntime>& installed, std::string_view name,
                                               std::string_view wanted)
{
    // A `wanted` that can't be parsed leaves the prefix empty, which lifts the restriction instead
    // of matching nothing.
    std::optional<Version> prefix = parse_version(wanted);
    const InstalledRuntime* choice = nullptr;
    std::optional<Version> choice_version;
    auto preferred = [](const InstalledRuntime& runtime) {
        return runtime.variant.empty() || runtime.variant == "nts";
    };
    for (const InstalledRuntime& candidate : installed) {
        if (candidate.name != name)
            continue;
        auto version = parse_version(candidate.version);
        if (!version || (prefix && !version_has_prefix(*prefix, *version)))
            continue;
        // The variant outranks the version: for "8.3", an "nts" 8.3.4 beats a "zts" 8.3.9, while
        // between two "nts" installs 8.3.9 wins. The strict comparison keeps the earlier of two
        // equals. choice_version is read only once a choice exists, so it must be set together
        // with `choice`.
        bool better = choice == nullptr || (preferred(candidate) && !preferred(*choice)) ||
            (preferred(candidate) == preferred(*choice) && compare_versions(*version, *choice_version) > 0);
        if (better) {
            choice = &candidate;
            choice_version = version;
        }
    }
    if (choice == nullptr)
        return std::nullopt;
    // Returns a copy, so the result doesn't depend on the caller's list staying alive.
    return *choice;
}

// Combines the series settings from config.json, the custom ini and the project's settings into
// one set, writes that as an ini file and points php at it. The shim check is left to
// tool_command.
base::Result<LaunchPlan> php_cli_command(const InstalledRuntime& runtime, const ProjectSettings& settings,
                                         const fs::path& data_folder)
{
    auto php = find_php_exe(runtime.folder);
    if (!php)
        return base::failed("PHP " + runtime.version + " in " + shown(runtime.folder) + " has no php program");
    std::map<std::string, PhpSeriesSettings> all_series = series_settings_of(data_folder);
    // A version that yields no series stands in for it with its whole text in the lookups below.
    std::string series = php_series(runtime.version).value_or(runtime.version);
    auto found = all_series.find(series);
    PhpIniSettings effective = effective_php_settings(series, found == all_series.end() ? nullptr : &found->second,
                                                      read_custom_ini(data_folder, series), &settings);
    std::string key = settings_key_name_part(php_settings_key(effective));

    fs::path folder = DataFolder(data_folder).cli_php();
    // The settings key is part of the name, so settings with different keys get separate files
    // instead of overwriting each other. Version 8.3.4 with variant "nts" starts the name with
    // "8.3.4-nts", and the key follows directly.
    std::string name = runtime.version + (runtime.variant.empty() ? "" : "-" + runtime.variant) + key + ".ini";
    fs::path ini = folder / utf8_to_path(name);
    PhpIniText text = write_pool_php_ini(runtime.folder, effective, folder / "php-errors.log");
    // Must come before the plan is built: php is told to read this file, so a failed write ends
    // the call here.
    ZEPH_TRY_VOID(ensure_ini_file(ini, text.text));

    LaunchPlan plan;
    plan.program = *php;
    plan.args = {"-c", shown(ini)};
    // PHPRC repeats the ini path for php processes started further down, which inherit the
    // environment but not the -c argument.
    plan.env = {{"PHPRC", shown(ini)}, {"PHP_INI_SCAN_DIR", ""}};
    plan.version = runtime.version;
    return plan;
}

base::Result<LaunchPlan> tool_command(std::string_view tool, const fs::path& folder, const fs::path& data_folder)
{
    if (!is_tool(tool))
        return base::failed("\"" + std::string(tool) + "\" isn't a Zephrakon shim");
    ZEPH_TRY(auto project, project_versions(folder));
    std::vector<InstalledRuntime> installed = list_installed_runtimes(DataFolder(data_folder).runtimes());
    const ProjectSettings& settings = project.settings;

    if (tool == "php" || tool == "composer") {
        // A version in the settings counts only when php_choice selects it; with another choice
        // any installed PHP fits.
        std::string wanted = settings.php_choice == PhpChoice::version ? settings.php.value_or("") : "";
        auto runtime = choose_runtime(installed, "php", wanted);
        if (!runtime)
            return base::failed(missing_runtime_message("PHP", "php", settings.php));
        ZEPH_TRY(auto plan, php_cli_command(*runtime, settings, data_folder));
        if (tool == "php")
            return reject_shim_program(std::move(plan), data_folder);
        // Composer is run by the PHP chosen above, so its plan is php's own with the phar
        // appended: php -c <ini> <folder>/composer.phar. The project has no say in Composer's
        // version.
        auto composer = choose_runtime(installed, "composer", "");
        fs::path phar = composer ? composer->folder / layout::ComposerPhar : fs::path();
        if (!composer || !layout::is_regular_file_path(phar))
            return base::failed(missing_runtime_message("Composer", "composer", std::nullopt));
        plan.args.push_back(shown(phar));
        return reject_shim_program(std::move(plan), data_folder);
    }
    if (tool == "node" || tool == "npm" || tool == "npx")
        return node_command(tool, installed, settings, data_folder);
    // Only python and pip can arrive here: is_tool refused unknown names and the branches above
    // took the other five. A tool added to shim_tool_names needs its own branch before this line.
    return python_command(tool, installed, project, data_folder);
}

base::Result<LaunchPlan> resolve_tool(std::string_view tool, const fs::path& folder, const fs::path& data_folder)
{
    auto command = tool_command(tool, folder, data_folder);
    // The is_tool test keeps an unknown name such as "ruby" from being looked up on the Path.
    if (command || !is_tool(tool) || find_project_file(folder))
        return command;  // inside a project a missing runtime is reported, never covered by the Path
    auto program = find_in_path(tool, data_folder);
    // The first refusal is returned because it says why the installed runtimes couldn't serve.
    if (!program)
        return command;
    LaunchPlan plan;
    plan.program = *program;
    return plan;
}

std::optional<fs::path> find_in_path(std::string_view tool, const fs::path& data_folder)
{
    fs::path shims = canonical_shims(data_folder);
    // Without a resolved shims folder a candidate couldn't be compared with it, so the search
    // gives up.
    if (shims.empty())
        return std::nullopt;
    // The folder comparisons below can't see a hard link to a shim, or this program under another
    // name; same_file against this list does.
    std::vector<fs::path> never;
    for (const std::string& name : shim_tool_names())
        never.push_back(shims / name);
    if (auto own = platform::own_program_path())
        never.push_back(*own);

    std::string path = get_env_utf8("PATH").value_or("");
    std::size_t start = 0;
    // For "/a:/b" (size 5) the segments start at 0 and 3, then start becomes 6 and the loop ends.
    // An empty PATH makes one turn with an empty segment.
    while (start <= path.size()) {
        std::size_t end = path.find(':', start);
        if (end == std::string::npos)
            end = path.size();
        std::string segment = path.substr(start, end - start);
        start = end + 1;
        // Shells read an empty entry as the current directory; skipping it keeps a program that
        // happens to lie there from being picked.
        if (segment.empty())
            continue;
        std::error_code error;
        // Resolving the entry also recognises a link to the shims folder under another path.
        fs::path entry = fs::weakly_canonical(fs::path(segment), error);
        if (!error && entry == shims)
            continue;
        fs::path candidate = fs::path(segment) / std::string(tool);
        if (!layout::is_executable_file_path(candidate))
            continue;
        // The file itself may be a link into the shims folder even when its own folder isn't, so
        // it is resolved as well.
        fs::path resolved = fs::weakly_canonical(candidate, error);
        if (error || resolved.parent_path() == shims)
            continue;
        if (std::any_of(never.begin(), never.end(), [&](const fs::path& file) { return same_file(candidate, file); }))
            continue;
        // Returns the path as PATH spells it, not the resolved one, since some programs act on the
        // name they are called by.
        return candidate;
    }
    return std::nullopt;
}

base::Result<LaunchPlan> reject_shim_program(LaunchPlan plan, const fs::path& data_folder)
{
    fs::path shims = canonical_shims(data_folder);
    std::error_code resolve_error;
    // Links are resolved on both sides, so a link elsewhere that leads into the shims folder is
    // refused too. Only a direct child matches: with the resolved folder /d/shims, /d/shims/php is
    // refused but /d/shims/x/php isn't.
    fs::path program = fs::weakly_canonical(plan.program, resolve_error);
    if (!shims.empty() && !resolve_error && program.parent_path() == shims)
        return base::failed(shown(plan.program) + " is a Zephrakon shim itself");
    return plan;
}

}  // namespace zephrakon::core
