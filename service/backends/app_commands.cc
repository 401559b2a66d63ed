/*
 * Works out which program serves an app and with what arguments, without starting it.
 * app_start_command picks a branch by the spec's kind and command; the npm branch takes a script
 * from package.json and reads its text to add port flags for the development server it recognises.
 * The Python branch tells the framework by which files exist and what they contain. A branch
 * answers a request with a label for the user, or an error text that says what is wrong.
 */
#include "service/backends/app_commands.h"

#include <array>

#include <nlohmann/json.hpp>

#include "base/encodings/json_members.h"
#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/runtimes/runtime_layout.h"
#include "service/backends/app_setup.h"

namespace zephrakon::service {
using namespace core;

namespace {

constexpr std::size_t ProjectTextFileLimit = 1048576;
constexpr const char* ShellProgram = "/bin/sh";
constexpr const char* NoPackageJson =
    "there's no package.json in the project folder; add one, or a \"command\" in zephrakon.json";
constexpr const char* NoScript =
    "package.json has no \"dev\" or \"start\" script; add one, or a \"command\" in zephrakon.json";
constexpr const char* NoPythonEntry =
    "Zephrakon can't tell how to start this Python project (no manage.py, no FastAPI app in main.py, "
    "app/main.py or app.py, no Flask app in app.py or wsgi.py); add a \"command\" to zephrakon.json";

// An explicit command runs through the shell, as the user typed it, with "{port}" filled in.
AppCommand explicit_command(const std::string& command, std::uint16_t port)
{
    AppCommand result;
    const std::string text = replace_all(command, "{port}", std::to_string(port));
    result.request.program = ShellProgram;
    result.request.raw_args = text;
    result.label = text;
    return result;
}

// The name is what `npm run` is given; the text is the script's own command line, read only to
// tell which development server it starts.
struct NpmScript {
    std::string name;
    std::string text;
};

base::Result<NpmScript> npm_script(const std::filesystem::path& folder)
{
    const std::filesystem::path file = folder / "package.json";
    const std::optional<std::string> text =
        runtime_layout::is_regular_file_path(file) ? read_file_limited(file, ProjectTextFileLimit) : std::nullopt;
    if (!text)
        return base::failed(NoPackageJson);
    // With exceptions off, a syntax error gives a discarded value instead of a throw, so it can be
    // answered as a plain error.
    const nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    if (root.is_discarded())
        return base::failed("package.json isn't valid JSON");
    if (const nlohmann::json* scripts = base::object_member(root, "scripts")) {
        // The order is the preference: "start" is looked at only when text_member finds no "dev".
        for (const char* name : {"dev", "start"}) {
            if (const std::string* script = base::text_member(*scripts, name))
                return NpmScript{name, *script};
        }
    }
    return base::failed(NoScript);
}

base::Result<AppCommand> npm_command(const AppSpec& spec, std::uint16_t port)
{
    ZEPH_TRY(const NpmScript script, npm_script(spec.folder));
    const auto node = runtime_layout::node_exe(spec.runtime_folder);
    const auto npm = runtime_layout::npm_cli_js(spec.runtime_folder);
    if (!node || !npm)
        return base::failed("node or npm is missing from " + path_to_utf8(spec.runtime_folder));
    AppCommand result;
    result.request.program = *node;
    result.request.args = {path_to_utf8(*npm), "run", script.name};
    result.label = "npm run " + script.name;
    const std::vector<std::string> flags = add_dev_server_flags(script.text, port);
    if (!flags.empty()) {
        result.request.args.push_back("--");
        result.label += " --";
        for (const std::string& flag : flags) {
            result.request.args.push_back(flag);
            result.label += " " + flag;
        }
    }
    return result;
}

std::vector<std::string> words_of(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (c == ' ' || c == '\t') {
            if (!word.empty())
                words.push_back(std::move(word));
            // A moved-from string may hold anything, so it is emptied before the next word.
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

bool picks_own_port(const std::vector<std::string>& words)
{
    for (const std::string& word : words) {
        if (word == "--port" || word.rfind("--port=", 0) == 0 || word == "-p")
            return true;
    }
    return false;
}

// The first word that is neither an environment setting nor a runner of other tools.
std::string tool_of(const std::vector<std::string>& words)
{
    static constexpr std::array<std::string_view, 9> Runners = {"cross-env", "env",  "npx",  "pnpm", "pnpx",
                                                                "yarn",      "bunx", "exec", "dlx"};
    for (const std::string& word : words) {
        // "cross-env NODE_ENV=dev npx vite" passes over the first three words and gives "vite";
        // with nothing left the answer is empty, which matches no known tool.
        if (word.find('=') != std::string::npos)
            continue;
        bool runner = false;
        for (const std::string_view name : Runners)
            runner = runner || word == name;
        if (runner)
            continue;
        const std::size_t slash = word.rfind('/');
        return slash == std::string::npos ? word : word.substr(slash + 1);
    }
    return {};
}

}  // namespace

std::string replace_all(std::string text, std::string_view find, std::string_view replacement)
{
    // An empty text is found at every position, so the loop below would never end.
    if (find.empty())
        return text;
    std::size_t at = 0;
    while ((at = text.find(find, at)) != std::string::npos) {
        text.replace(at, find.size(), replacement);
        // Goes past the inserted text: with "a" replaced by "aa" the search would otherwise find
        // its own output for ever.
        at += replacement.size();
    }
    return text;
}

bool file_contains(const std::filesystem::path& path, std::string_view text)
{
    if (!runtime_layout::is_regular_file_path(path))
        return false;
    const std::optional<std::string> content = read_file_limited(path, ProjectTextFileLimit);
    return content && content->find(text) != std::string::npos;
}

std::vector<std::string> add_dev_server_flags(std::string_view script, std::uint16_t port)
{
    // npm adds its arguments at the end of the script, so the command there is the one that gets
    // them: "tsc && vite" leaves " vite". "&&" and "||" are tried before "|" and "&" so that a
    // pair is cut as a whole.
    std::string_view rest = script;
    for (const std::string_view separator : {"&&", "||", ";", "|", "&"}) {
        const std::size_t at = rest.find(separator);
        if (at != std::string_view::npos)
            rest = rest.substr(at + separator.size());
    }
    const std::vector<std::string> words = words_of(rest);
    if (picks_own_port(words))
        return {};
    const std::string tool = tool_of(words);
    const std::string p = std::to_string(port);
    // --strictPort makes Vite stop with an error when the port is taken; without it Vite would
    // move to the next free one, while the app's connections still go to this port.
    if (tool == "vite")
        return {"--port", p, "--strictPort", "--host", "127.0.0.1"};
    if (tool == "next")
        return {"--port", p, "--hostname", "127.0.0.1"};
    if (tool == "nuxt" || tool == "nuxi" || tool == "astro" || tool == "ng")
        return {"--port", p, "--host", "127.0.0.1"};
    return {};
}

base::Result<AppCommand> python_start_command(const AppSpec& spec, std::uint16_t port)
{
    AppCommand result;
    result.request.program = runtime_layout::venv_python(spec.folder);
    const std::string p = std::to_string(port);
    const std::filesystem::path& folder = spec.folder;
    // The first match decides: a manage.py wins by merely existing, then FastAPI, then Flask, each
    // by the constructor call in a file's text. A folder with FastAPI in main.py and Flask in
    // app.py therefore runs uvicorn.
    if (runtime_layout::is_regular_file_path(folder / "manage.py")) {
        result.request.args = {"manage.py", "runserver", "127.0.0.1:" + p};
        result.label = "python manage.py runserver 127.0.0.1:" + p;
    } else if (const char* fastapi = file_contains(folder / "main.py", "FastAPI(") ? "main:app"
                   : file_contains(folder / "app" / "main.py", "FastAPI(")         ? "app.main:app"
                   : file_contains(folder / "app.py", "FastAPI(")                  ? "app:app"
                                                                                   : nullptr) {
        // uvicorn takes module:variable, so "app/main.py" becomes "app.main:app" and the project's
        // FastAPI object has to be called `app`. --reload restarts the server when its source
        // changes.
        result.request.args = {"-m", "uvicorn", fastapi, "--reload", "--host", "127.0.0.1", "--port", p};
        result.label = std::string("uvicorn ") + fastapi + " --reload --host 127.0.0.1 --port " + p;
    } else if (const char* flask = file_contains(folder / "app.py", "Flask(") ? "app"
                   : file_contains(folder / "wsgi.py", "Flask(")              ? "wsgi"
                                                                              : nullptr) {
        // --debug before run: Flask 2.2 (Debian 12's) takes it only there, later versions in both places.
        result.request.args = {"-m", "flask", "--app", flask, "--debug", "run", "--host", "127.0.0.1", "--port", p};
        result.label = std::string("flask --app ") + flask + " --debug run --host 127.0.0.1 --port " + p;
    } else {
        return base::failed(std::string(NoPythonEntry));
    }
    app_environment(result.request, spec, port);
    return result;
}

base::Result<AppCommand> app_start_command(const AppSpec& spec, std::uint16_t port)
{
    base::Result<AppCommand> result = base::failed(std::string());
    // Apache comes ahead of the explicit command, so a command in an Apache app's spec has no
    // effect; a kind that is neither Apache nor Python and has no command goes to npm.
    if (spec.kind == AppKind::apache) {
        result = apache_start_command(spec, port);
    } else if (spec.command) {
        result = explicit_command(*spec.command, port);
    } else if (spec.kind == AppKind::python) {
        result = python_start_command(spec, port);
    } else {
        result = npm_command(spec, port);
    }
    if (result)
        app_environment(result->request, spec, port);
    return result;
}

}  // namespace zephrakon::service
