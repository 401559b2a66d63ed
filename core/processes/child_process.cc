/*
 * Turns a process request into a running child. start_process opens the log and input files first,
 * so a refusal there comes before anything is started; command_of then makes the argument list,
 * build_environment_block the environment, and platform::spawn_child starts the program. The
 * opened descriptors stay in local owners until the call returns, which closes them on success and
 * on failure alike. When the request carries a ledger, the child's id is noted there and dropped
 * again once the child is released.
 */
#include "core/processes/child_process.h"

#include <algorithm>

#include "core/encodings/text_paths.h"
#include "platform/fs/open_files.h"
#include "platform/system_error.h"

namespace zephrakon::core {
namespace {

// Compared with the request's program as a path, so another shell such as /bin/bash is quoted like
// an ordinary program and run through this one.
constexpr const char* Shell = "/bin/sh";

// A path that isn't valid UTF-8 is given as its raw bytes, so path_to_utf8 only sees text that
// passed the check.
std::string shown(const std::filesystem::path& path)
{
    return is_valid_utf8(path.native()) ? path_to_utf8(path) : path.native();
}

// An entry's name: its text up to the first '=' found from the second character on.
std::string_view entry_name(std::string_view entry)
{
    // Starting at the second character lets a name begin with '=': "=A=1" has the name "=A". An
    // entry without a later '=' is a name as a whole.
    std::size_t equals = entry.size() > 1 ? entry.find('=', 1) : std::string_view::npos;
    return equals == std::string_view::npos ? entry : entry.substr(0, equals);
}

// The '=' must stand right after the name, so PATH matches "PATH=/bin" but not "PATH_INFO=x". The
// size test comes first and keeps the index in range.
bool entry_has_name(std::string_view entry, std::string_view name)
{
    return entry.size() > name.size() && entry[name.size()] == '=' && entry.substr(0, name.size()) == name;
}

void remove_name(std::vector<std::string>& entries, const std::string& name)
{
    std::erase_if(entries, [&](const std::string& entry) { return entry_has_name(entry, name); });
}

// The first element is also what gets executed. With program /usr/bin/node, args {"a b"} and
// raw_args "| tee log", the result is /bin/sh, -c and the script '/usr/bin/node' 'a b' | tee log.
std::vector<std::string> command_of(const ProcessRequest& request)
{
    std::vector<std::string> argv;
    if (request.raw_args.empty()) {
        argv.push_back(request.program.native());
        argv.insert(argv.end(), request.args.begin(), request.args.end());
        return argv;
    }
    std::string script;
    if (request.program != Shell) {
        script = shell_quote(request.program.native());
        for (const std::string& argument : request.args)
            script += " " + shell_quote(argument);
        script += " ";
    }
    // Left unquoted on purpose: pipes, redirections and variables in this text are for the shell
    // to act on.
    script += request.raw_args;
    return {Shell, "-c", script};
}

}  // namespace

// Nothing is special to the shell inside single quotes except the quote itself, so each one closes
// the word, adds an escaped quote and opens it again: it's becomes 'it'\''s'. Empty text gives '',
// which still counts as one argument.
std::string shell_quote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

std::vector<std::string> build_environment_block(const std::vector<std::string>& base,
                                                 const std::vector<std::pair<std::string, std::string>>& env_set,
                                                 const std::vector<std::string>& env_unset)
{
    std::vector<std::string> entries = base;
    // Removal runs before the additions, so a name in both lists ends up set.
    for (const std::string& name : env_unset)
        remove_name(entries, name);
    for (const auto& [name, value] : env_set) {
        remove_name(entries, name);
        entries.push_back(name + "=" + value);
    }
    // Comparing names and not whole entries puts "A=1" before "A-B=2", although '-' sorts below
    // '='. Entries of `base` that share a name keep their relative order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const std::string& a, const std::string& b) { return entry_name(a) < entry_name(b); });
    return entries;
}

std::vector<std::string> build_environment_block(const std::vector<std::pair<std::string, std::string>>& env_set,
                                                 const std::vector<std::string>& env_unset)
{
    return build_environment_block(platform::current_environment(), env_set, env_unset);
}

base::Result<std::unique_ptr<ChildProcess>> start_process(const ProcessRequest& request)
{
    // "can't open" already names the call: the reason follows alone.
    std::optional<platform::FileDescriptor> log;
    if (!request.log_file.empty()) {
        auto opened = platform::open_for_append(request.log_file);
        if (!opened)
            return base::failed("can't open " + shown(request.log_file) + ": " +
                                platform::system_error_text(opened.refusal().cause));
        log = std::move(*opened);
    }
    std::optional<platform::FileDescriptor> input;
    // The file is opened even when stdin_fd is given, so one that can't be opened refuses the
    // start either way.
    if (!request.stdin_file.empty()) {
        auto opened = platform::open_for_reading(request.stdin_file);
        if (!opened)
            return base::failed("can't open " + shown(request.stdin_file) + ": " +
                                platform::system_error_text(opened.refusal().cause));
        input = std::move(*opened);
    }

    platform::SpawnRequest spawn;
    std::vector<std::string> argv = command_of(request);
    // Copied before the list is moved away on the next line.
    spawn.program = argv.front();
    spawn.argv = std::move(argv);
    spawn.environment = build_environment_block(request.env_set, request.env_unset);
    std::filesystem::path folder = request.working_dir;
    if (folder.empty()) {
        folder = request.program.parent_path();
        if (folder.empty())
            folder = request.program.root_path();
    }
    spawn.working_dir = folder.native();
    // Descriptor 0 counts as given; only a negative number falls through to the opened file, and
    // -1 means neither was named.
    spawn.stdin_fd = request.stdin_fd >= 0 ? request.stdin_fd : (input ? input->get() : -1);
    spawn.stdout_fd = log ? log->get() : -1;
    // Both streams share one descriptor, so output and errors land in the same log.
    spawn.stderr_fd = spawn.stdout_fd;
    spawn.end_with_thread = request.end_with_thread;

    ZEPH_TRY(auto spawned, platform::spawn_child(spawn));
    std::unique_ptr<ChildProcess> child = std::move(spawned);
    // The child leads its own group, so its pid serves as the group's id. The callback holds the
    // ledger as a plain pointer, so the ledger must outlive the child; the pid is copied because
    // the callback can't count on `child`.
    if (request.ledger != nullptr) {
        request.ledger->record(child->pid());
        child->on_released([ledger = request.ledger, pid = child->pid()] { ledger->forget(pid); });
    }
    return child;  // our copies of the log and input descriptors close here; the child has its own
}

}  // namespace zephrakon::core
