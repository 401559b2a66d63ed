/*
 * Works out what must run before an app's server can start, and the environment those commands
 * get. app_setup inspects the project folder and returns the steps in the order they have to run;
 * it starts nothing itself, and a step may carry a callback for its success or failure. For Python
 * the venv steps come before pip, because pip runs from the venv's own python; Node gets at most
 * one npm install and Apache no steps. No state is kept between calls: what is already done is
 * read back from node_modules, pyvenv.cfg and a marker inside the .venv, so a project that is up
 * to date yields an empty list.
 */
#include "service/backends/app_setup.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "base/encodings/json_members.h"
#include "core/digest/sha256.h"
#include "core/encodings/ascii_text.h"
#include "core/encodings/base64_hex.h"
#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/runtimes/runtime_layout.h"
#include "core/system/environment_variable.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace layout = runtime_layout;

constexpr std::size_t PackageJsonLimit = 1048576;
constexpr std::size_t PyvenvLimit = 65536;
// pip_step's refusal names this limit as 4 MB, so the two change together.
constexpr std::size_t DependencyFileLimit = 4194304;
constexpr std::size_t AppMarkerLimit = 1024;
constexpr char PathSeparator = ':';
// A program that asks a question reads end of file at once instead of waiting for an answer.
constexpr const char* NoInput = "/dev/null";
constexpr const char* UnusableVenv =
    "the project's .venv folder isn't a Python virtual environment Zephrakon can use; rename or delete it, "
    "and the next request makes a new one";

// An empty member counts as none: {"dependencies": {}} gives false.
bool has_members(const nlohmann::json& root, const char* key)
{
    const nlohmann::json* found = base::object_member(root, key);
    return found != nullptr && !found->empty();
}

// Spaces and tabs go from both ends, and with trailing_line_ends a carriage return from the end
// too, so a file with CRLF lines reads the same: " 3.12.1\r" gives "3.12.1". Text that is all
// blanks gives an empty string.
std::string trimmed(std::string_view text, bool trailing_line_ends)
{
    const char* blanks = trailing_line_ends ? " \t\r" : " \t";
    const std::size_t last = text.find_last_not_of(blanks);
    text = last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
    const std::size_t first = text.find_first_not_of(" \t");
    return std::string(first == std::string_view::npos ? std::string_view() : text.substr(first));
}

// The same folder: one file-system object, or one path once both are made canonical.
bool same_folder(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code error;
    // This fails when a path doesn't exist, such as the folder of a Python removed since; the
    // comparison below also works for paths whose last parts are missing.
    if (std::filesystem::equivalent(a, b, error))
        return true;
    std::error_code ignored;
    return std::filesystem::weakly_canonical(a, ignored) == std::filesystem::weakly_canonical(b, ignored);
}

// Where a .venv that is a link (or a chain of them) that leads nowhere points; the .venv itself
// when it is no link or the links go round. venv can't make an environment through such a link,
// so it is given the end.
std::filesystem::path link_end(const std::filesystem::path& venv)
{
    // Bounds the walk, so links that go round (a to b to a) end the loop and the .venv itself is
    // returned.
    constexpr int MostLinks = 40;
    std::filesystem::path end = venv;
    for (int links = 0; links <= MostLinks; ++links) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(end, error)))
            return end;
        const std::filesystem::path target = std::filesystem::read_symlink(end, error);
        if (error)
            break;
        // A relative target counts from the folder that holds the link, not from the working
        // folder: /p/.venv pointing to ../envs/x becomes /p/../envs/x.
        end = target.is_absolute() ? target : end.parent_path() / target;
    }
    return venv;
}

AppSetupStep step(const AppSpec& spec, std::uint16_t port, std::filesystem::path program, std::vector<std::string> args,
                  std::string label)
{
    AppSetupStep result;
    result.command.request.program = std::move(program);
    result.command.request.args = std::move(args);
    result.command.label = std::move(label);
    app_environment(result.command.request, spec, port);
    return result;
}

base::Result<std::vector<AppSetupStep>> node_setup(const AppSpec& spec, std::uint16_t port)
{
    std::vector<AppSetupStep> steps;
    // Asked before node and npm are looked up, so a project with nothing to install isn't refused
    // here for a missing npm.
    if (!needs_npm_install(spec.folder))
        return steps;
    const auto node = layout::node_exe(spec.runtime_folder);
    const auto npm = layout::npm_cli_js(spec.runtime_folder);
    if (!node || !npm)
        return base::failed("node or npm is missing from " + path_to_utf8(spec.runtime_folder));
    steps.push_back(step(spec, port, *node, {path_to_utf8(*npm), "install"}, "npm install"));
    return steps;
}

// The venv steps: make it when missing, upgrade it when another Python of the same series made it.
base::Result<void> venv_steps(const AppSpec& spec, std::uint16_t port, const std::filesystem::path& python,
                              std::vector<AppSetupStep>& steps)
{
    const std::filesystem::path venv = layout::venv_folder(spec.folder);
    std::error_code code;
    // Links followed: a .venv that leads to a folder is used there, one that leads nowhere is made
    // where it points, and a failed make removes what it made there, keeping the user's link.
    const std::filesystem::file_status status = std::filesystem::status(venv, code);
    if (code || !std::filesystem::exists(status)) {
        const std::filesystem::path made = link_end(venv);
        // The plain case passes a relative name, as the pip arguments do, so these steps must run
        // with the project folder as their working folder. A link to a missing /data/envs/shop
        // passes that path instead.
        const std::string where = made == venv ? std::string(".venv") : path_to_utf8(made);
        AppSetupStep make = step(spec, port, python, {"-m", "venv", where}, "python -m venv .venv");
        // A half-made folder left behind would count as an existing .venv at the next start and
        // could be refused as unusable. The path is captured by value because the callback
        // outlives this call.
        make.on_failure = [made] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        };
        steps.push_back(std::move(make));
        return base::succeeded();
    }
    // venv writes "version = 3.12.1", virtualenv "version_info = 3.12.1.final.0"; both are cut to
    // 3.12 below.
    const std::optional<std::string> made_with = pyvenv_value(venv, {"version", "version_info"});
    if (!made_with || !layout::is_regular_file_path(layout::venv_python(spec.folder)))
        return base::failed(UnusableVenv);
    // Installed packages sit in a folder named after the series, so another series wouldn't find
    // them. 3.11.4 against 3.12.1 is refused; 3.12.1 against 3.12.4 goes on to the home check.
    const std::string have = two_part_version(*made_with);
    const std::string want = two_part_version(spec.runtime_version);
    if (have != want)
        return base::failed(
            "the project's .venv was made with Python " + have + ", and the project now asks for Python " + want +
            ". Zephrakon doesn't replace it on its own: delete the .venv folder, and the next request makes "
            "a new one with Python " +
            want + ".");
    // "home" is the folder of the Python that made the environment. Without that line no upgrade
    // is added.
    const std::optional<std::string> home = pyvenv_value(venv, {"home"});
    if (home && !same_folder(utf8_to_path(*home), python.parent_path())) {
        // venv --upgrade writes pyvenv.cfg anew: an environment made to see the system's packages
        // (Debian's python3-flask, say) must keep seeing them.
        const std::optional<std::string> system = pyvenv_value(venv, {"include-system-site-packages"});
        std::vector<std::string> args = {"-m", "venv", "--upgrade", ".venv"};
        // Position 2 is just after "-m venv", so the option reaches venv and not python itself.
        if (system && ascii_lower(*system) == "true")
            args.insert(args.begin() + 2, "--system-site-packages");
        steps.push_back(step(spec, port, python, std::move(args), "python -m venv --upgrade .venv"));
    }
    return base::succeeded();
}

// pip install when the dependency file differs from what the marker says was installed last.
base::Result<void> pip_step(const AppSpec& spec, std::uint16_t port, std::vector<AppSetupStep>& steps)
{
    std::string name;
    // The first match wins: with both files present, pyproject.toml isn't looked at.
    for (const char* candidate : {"requirements.txt", "pyproject.toml"}) {
        if (layout::is_regular_file_path(spec.folder / candidate)) {
            name = candidate;
            break;
        }
    }
    if (name.empty())
        return base::succeeded();
    const std::optional<std::string> bytes = read_file_limited(spec.folder / name, DependencyFileLimit);
    if (!bytes)
        return base::failed(name + " can't be read (or is larger than 4 MB)");
    const bool requirements = name == "requirements.txt";
    // A plain text search, not a TOML parse; a file that holds just tool settings adds no step.
    if (!requirements && bytes->find("[build-system]") == std::string::npos)
        return base::succeeded();
    // The marker is the file's name and the digest of its bytes, so an edit or a switch to the
    // other file installs again. For requirements.txt it is 16 + 1 + 64 + 1 = 82 bytes, well
    // within AppMarkerLimit.
    const Sha256::Digest digest = sha256(std::string_view(*bytes));
    const std::string marker =
        name + " " + hex_encode(std::span<const std::uint8_t>(digest.data(), digest.size())) + "\n";
    // Kept inside the .venv, so deleting that folder also forgets the install. A marker that can't
    // be read compares unequal and leads to a new install.
    const std::filesystem::path marker_file = layout::venv_folder(spec.folder) / InstalledMarker;
    if (layout::is_regular_file_path(marker_file) && read_file_limited(marker_file, AppMarkerLimit) == marker)
        return base::succeeded();
    std::vector<std::string> args = {"-m", "pip", "install", "--disable-pip-version-check"};
    if (requirements) {
        args.insert(args.end(), {"-r", "requirements.txt"});
    } else {
        args.insert(args.end(), {"-e", "."});
    }
    AppSetupStep install = step(spec, port, layout::venv_python(spec.folder), std::move(args),
                                requirements ? "pip install -r requirements.txt" : "pip install -e .");
    // Written after success, so a failed install is tried again at the next start. The digest is
    // of the bytes read above: an edit made while pip runs still shows as a difference later. A
    // failed write costs one more install.
    install.on_success = [marker_file, marker] { (void)write_text_file(marker_file, marker); };
    steps.push_back(std::move(install));
    return base::succeeded();
}

base::Result<std::vector<AppSetupStep>> python_setup(const AppSpec& spec, std::uint16_t port)
{
    const auto python = layout::python_exe(spec.runtime_folder);
    if (!python)
        return base::failed("python is missing from " + path_to_utf8(spec.runtime_folder));
    std::vector<AppSetupStep> steps;
    ZEPH_TRY_VOID(venv_steps(spec, port, *python, steps));
    ZEPH_TRY_VOID(pip_step(spec, port, steps));
    return steps;
}

}  // namespace

base::Result<std::vector<AppSetupStep>> app_setup(const AppSpec& spec, std::uint16_t port)
{
    switch (spec.kind) {
    case AppKind::apache:
        return std::vector<AppSetupStep>{};
    case AppKind::python:
        return python_setup(spec, port);
    case AppKind::node:
        return node_setup(spec, port);
    }
    // Reached just by a value that no case names; without a default the compiler can warn when
    // AppKind grows.
    return base::failed(std::string());
}

// Replaces the request's env_set and env_unset whole, so a caller adds variables of its own
// afterwards.
void app_environment(ProcessRequest& request, const AppSpec& spec, std::uint16_t port)
{
    std::vector<std::filesystem::path> folders;
    if (spec.kind == AppKind::python) {
        // Earlier folders win: the venv's programs hide those of the runtime Python, which hide
        // those on the service's own PATH. The folder is listed even before the venv step has made
        // it.
        folders.push_back(layout::venv_scripts_folder(spec.folder));
        if (const auto python = layout::python_exe(spec.runtime_folder))
            folders.push_back(python->parent_path());
        if (!spec.node_folder.empty()) {
            if (const auto node = layout::node_exe(spec.node_folder))
                folders.push_back(node->parent_path());
        }
    } else if (const auto node = layout::node_exe(spec.runtime_folder)) {
        folders.push_back(node->parent_path());
    }
    std::string path;
    for (const std::filesystem::path& folder : folders)
        path += (path.empty() ? "" : std::string(1, PathSeparator)) + path_to_utf8(folder);
    // The separator is left out when no folder came before, since an empty PATH entry means the
    // current folder.
    if (const std::optional<std::string> own = get_env_utf8("PATH"))
        path += (folders.empty() ? "" : std::string(1, PathSeparator)) + *own;
    request.stdin_file = NoInput;
    request.env_set = {{"PORT", std::to_string(port)}, {"HOST", "127.0.0.1"}, {"BROWSER", "none"}, {"NO_COLOR", "1"},
                       {"FORCE_COLOR", "0"},           {"PATH", path}};
    request.env_unset.clear();
    if (spec.kind == AppKind::python) {
        request.env_set.emplace_back("VIRTUAL_ENV", path_to_utf8(layout::venv_folder(spec.folder)));
        request.env_set.emplace_back("PYTHONUNBUFFERED", "1");
        request.env_set.emplace_back("PYTHONUTF8", "1");
        // Inherited values of PYTHONHOME or PYTHONPATH would point the venv's python at another
        // installation's modules.
        request.env_unset = {"PYTHONHOME", "PYTHONPATH", "PIP_REQUIRE_VIRTUALENV"};
    }
}

bool needs_npm_install(const std::filesystem::path& project_folder)
{
    std::error_code code;
    // Looks at the link itself, so a node_modules link whose target is gone still counts as
    // present.
    if (std::filesystem::exists(std::filesystem::symlink_status(project_folder / "node_modules", code)))
        return false;
    const std::filesystem::path file = project_folder / "package.json";
    if (!layout::is_regular_file_path(file))
        return false;
    const std::optional<std::string> text = read_file_limited(file, PackageJsonLimit);
    if (!text)
        return false;
    // With exceptions turned off, broken JSON gives a discarded value, which here means no
    // install.
    const nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object())
        return false;
    return has_members(root, "dependencies") || has_members(root, "devDependencies");
}

// Returns the value of the first line whose key is one of the wanted ones: the file's order
// decides, not the order of the keys. Keys match by exact case, and lines without "=" are skipped.
std::optional<std::string> pyvenv_value(const std::filesystem::path& venv, std::initializer_list<std::string_view> keys)
{
    const std::filesystem::path file = venv / "pyvenv.cfg";
    if (!layout::is_regular_file_path(file))
        return std::nullopt;
    const std::optional<std::string> text = read_file_limited(file, PyvenvLimit);
    if (!text)
        return std::nullopt;
    std::string_view rest = *text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        // The last line may lack a line end; npos + 1 would wrap to 0 and read the same line for
        // ever.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string key = trimmed(line.substr(0, equals), true);
        for (const std::string_view wanted : keys) {
            if (key == wanted)
                return trimmed(line.substr(equals + 1), true);
        }
    }
    return std::nullopt;
}

// "3.12.1" gives "3.12"; "3.12" and "3" have no second dot and come back whole.
std::string two_part_version(std::string_view version)
{
    const std::size_t first = version.find('.');
    const std::size_t second = first == std::string_view::npos ? first : version.find('.', first + 1);
    return std::string(version.substr(0, second));
}

}  // namespace zephrakon::service
