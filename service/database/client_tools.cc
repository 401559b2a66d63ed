/*
 * Runs MariaDB programs as child processes against one server and turns their exit code and logged
 * output into a result. run_client_tool and run_client_as_root both build their request with
 * client_request but wait differently: the first polls in short steps, the second waits once.
 * run_sql_as_root builds on run_client_as_root, feeding it the statements from a file as standard
 * input and masking passwords in the error. None of them starts mariadbd, so the server must
 * already be up on its internal port.
 */
#include "service/database/client_tools.h"

#include <array>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/files/log_tail.h"
#include "core/mariadb/sql_statements.h"
#include "core/secrets/random_bytes.h"
#include "core/system/environment_variable.h"

namespace zephrakon::service {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Error texts carry only the end of the log, so a long echoed statement can be cut anywhere, even
// inside a password.
constexpr std::size_t ErrorTailBytes = 600;
constexpr std::int64_t DefaultToolSeconds = 1800;
// Fixed for run_sql_as_root; ZEPHRAKON_DB_TOOL_SECONDS doesn't change it.
constexpr std::int64_t SqlSeconds = 60;
constexpr auto ToolWaitStep = 250ms;

std::string file_name(const fs::path& program)
{
    return core::path_to_utf8(program.filename());
}

core::ProcessRequest client_request(DatabaseServer& server, const fs::path& program, const std::string& user,
                                    const std::string& password, const std::vector<std::string>& args,
                                    const fs::path& work_folder, const fs::path& input, const fs::path& log)
{
    core::ProcessRequest request;
    request.program = program;
    // MariaDB's programs accept --no-defaults only as the first argument, so the caller's args
    // have to come after these. The port is loaded for each request because a start may have moved
    // it.
    request.args = {"--no-defaults", "--protocol=TCP", "--host=127.0.0.1",
                    "--port=" + std::to_string(server.internal_port.load()), "--user=" + user};
    request.args.insert(request.args.end(), args.begin(), args.end());
    request.working_dir = work_folder;
    // Passed in the environment because a command line shows up in process lists.
    request.env_set = {{"MYSQL_PWD", password}};
    request.env_unset = {"MYSQL_HOST", "MYSQL_TCP_PORT", "MYSQL_UNIX_PORT"};
    request.stdin_file = input;
    request.log_file = log;
    request.ledger = server.context.ledger;
    return request;
}

void remove_file(const fs::path& path)
{
    // The error_code overload keeps a failed delete from throwing, and a log that was never
    // created is no error either.
    std::error_code ignored;
    fs::remove(path, ignored);
}

// Whatever follows IDENTIFIED BY on a line of an echoed statement, a part of a password included.
void mask_identified_by(std::string& text)
{
    constexpr std::string_view Clause = "IDENTIFIED BY ";
    // The newline is kept, so later lines stay readable. A clause cut short, such as IDENTIFIED BY
    // 'ab at the end of the text, becomes IDENTIFIED BY ********.
    for (auto at = text.find(Clause); at != std::string::npos; at = text.find(Clause, at + Clause.size())) {
        const auto start = at + Clause.size();
        const auto end = text.find('\n', start);
        text.replace(start, end == std::string::npos ? std::string::npos : end - start, "********");
    }
}

void mask(std::string& text, const std::string& secret)
{
    // An empty text is found at every position, so the loop below would insert masks without end.
    if (secret.empty())
        return;
    // Resumes after the eight asterisks just written; otherwise a secret of "*" would be found
    // again in its own mask.
    for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 8))
        text.replace(at, secret.size(), "********");
}

}  // namespace

std::string random_file_number()
{
    std::array<std::uint8_t, 4> bytes{};
    (void)core::random_bytes(bytes);
    // Lowest byte first: bytes 1, 2, 0, 0 give 1 + 512 = 513. The top byte is made unsigned before
    // the shift, since 128 or more would not fit a signed int.
    const std::uint32_t value =
        bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    return std::to_string(value);
}

// Reads leading spaces, one sign and then digits, and ignores what follows them: " 90s" gives 90,
// "-5" and "0" give 1, "abc" gives 1800.
std::int64_t db_tool_seconds()
{
    const auto text = core::get_env_utf8("ZEPHRAKON_DB_TOOL_SECONDS");
    if (!text)
        return DefaultToolSeconds;
    std::size_t at = 0;
    while (at < text->size() && std::isspace(static_cast<unsigned char>((*text)[at])))
        ++at;
    bool negative = false;
    if (at < text->size() && ((*text)[at] == '+' || (*text)[at] == '-'))
        negative = (*text)[at++] == '-';
    std::int64_t value = 0;
    std::size_t digits = 0;
    for (; at < text->size() && (*text)[at] >= '0' && (*text)[at] <= '9'; ++at, ++digits) {
        value = value * 10 + ((*text)[at] - '0');
        // Checked after each digit, so the 64-bit value can't overflow however long the text is.
        // The bound is one above the 32-bit maximum to let -2147483648 through; the positive
        // 2147483648 is turned away after the sign is applied.
        if (value > 2147483648LL)
            return DefaultToolSeconds;
    }
    if (digits == 0)
        return DefaultToolSeconds;
    if (negative)
        value = -value;
    if (value > 2147483647LL)
        return DefaultToolSeconds;
    return value < 1 ? 1 : value;
}

void wipe_file(const fs::path& path)
{
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (!error && size > 0) {
        // Opening for both reading and writing neither truncates nor creates the file, so the
        // zeros go over the existing bytes. With output alone the old content would be cut off
        // first.
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        if (file) {
            const std::string zeros(static_cast<std::size_t>(size), '\0');
            file.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
            file.flush();
        }
    }
    fs::remove(path, error);
}

base::Result<std::string> run_client_tool(DatabaseServer& server, const fs::path& program,
                                          const core::DatabaseLogin& login, const std::vector<std::string>& args,
                                          const fs::path& work_folder, const fs::path& input,
                                          const std::atomic<bool>& cancel)
{
    std::error_code code;
    // Also true when the status can't be read at all, so a program that can't be reached is
    // reported as missing.
    if (fs::status(program, code).type() != fs::file_type::regular)
        return base::failed(file_name(program) + " is missing from " + core::path_to_utf8(server.paths.install));
    const fs::path log = work_folder / ("client-" + random_file_number() + ".log");
    auto child =
        core::start_process(client_request(server, program, login.user, login.password, args, work_folder, input, log));
    if (!child) {
        remove_file(log);
        return std::move(child).refusal();
    }
    const std::int64_t limit = db_tool_seconds();
    const auto started = std::chrono::steady_clock::now();
    // Each pass waits at most 250 ms for the exit, so a cancel or the time limit is noticed within
    // about one step. A program that ends during the wait leaves the loop before either is
    // checked.
    while (!(*child)->wait(ToolWaitStep)) {
        // Keeps last_use fresh through a long dump or import, which may run for many minutes.
        note_server_use(server);
        if (cancel.load()) {
            (*child)->terminate();
            remove_file(log);
            return base::failed("cancelled");
        }
        if (std::chrono::steady_clock::now() - started > std::chrono::seconds(limit)) {
            (*child)->terminate();
            remove_file(log);
            return base::failed(file_name(program) + " didn't finish in " + std::to_string(limit) +
                                " seconds and was stopped");
        }
    }
    const bool ok = (*child)->exit_code() == 0u;
    // Has to be read before the log is deleted, and is needed on success too, as the answer.
    std::string tail = core::quoted_log_tail(log, ErrorTailBytes);
    remove_file(log);
    if (!ok)
        return base::failed(file_name(program) + ": " + tail);
    return tail;
}

base::Result<void> run_client_as_root(DatabaseServer& server, const fs::path& program,
                                      const std::vector<std::string>& args, const std::string& password,
                                      const fs::path& input, std::int64_t limit_seconds)
{
    // The root runs keep their log in the server's home, as they have no work folder of their own.
    const fs::path log = server.paths.home / ("client-" + random_file_number() + ".log");
    auto child =
        core::start_process(client_request(server, program, "root", password, args, server.paths.home, input, log));
    if (!child) {
        remove_file(log);
        return std::move(child).refusal();
    }
    // One blocking wait: unlike run_client_tool it can't be cancelled and doesn't stamp the
    // server's use. No value means the limit passed with the program still running.
    const auto code = (*child)->wait(std::chrono::seconds(limit_seconds));
    base::Result<void> outcome;
    if (!code) {
        (*child)->terminate();
        outcome = base::failed(file_name(program) + ": didn't finish in time");
    } else if (*code != 0) {
        // This text may echo the statement that failed, passwords included; run_sql_as_root masks
        // it before passing it on.
        outcome = base::failed(file_name(program) + ": " + core::quoted_log_tail(log, ErrorTailBytes));
    }
    remove_file(log);
    return outcome;
}

base::Result<void> run_sql_as_root(DatabaseServer& server, std::string_view sql, const std::vector<std::string>& hidden)
{
    const auto password = server.context.secrets->read_secret(root_secret_name(server));
    if (!password)
        return base::failed("root's password for MariaDB " + server.paths.series + " is missing from the secure store");
    const fs::path query = server.paths.home / ("query-" + random_file_number() + ".sql");
    // The empty sql_mode comes first so that modes set on the server, such as ANSI_QUOTES or
    // NO_BACKSLASH_ESCAPES, don't change how the quoted texts in the statements are read.
    if (auto written = core::write_sensitive_file(query, "SET SESSION sql_mode='';\n" + std::string(sql)); !written)
        return base::failed(written.error());
    auto ran = run_client_as_root(server, server.paths.client, {"--batch"}, *password, query, SqlSeconds);
    // Done before the result is looked at, so the statements don't stay on disk after a failure
    // either.
    wipe_file(query);
    if (ran)
        return ran;
    std::string error = ran.error();
    for (const std::string& secret : hidden) {
        // The client echoes a failing statement as written: quoted, apostrophes doubled.
        const std::string quoted = core::quote_sql_text(secret);
        // Strips the outer quotes, since the tail may hold only one of them: a'b is quoted as
        // 'a''b' and searched for as a''b. The plain form is masked next, for messages that show
        // it unquoted.
        mask(error, quoted.substr(1, quoted.size() - 2));
        mask(error, secret);
    }
    mask(error, *password);
    // Comes after the exact matches to catch what they miss, such as a password of which the cut
    // tail holds only the beginning.
    mask_identified_by(error);
    return base::failed(std::move(error));
}

void remove_query_leftovers(const core::MariadbPaths& paths)
{
    wipe_file(paths.init_file);
    std::error_code error;
    // Ends quietly at the first folder error, so a home that doesn't exist yet is no failure.
    for (fs::directory_iterator it(paths.home, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Both parts of the name must fit: query-513.sql is wiped, while query-513.log and other
        // .sql files stay.
        if (name.ends_with(".sql") && (name.starts_with("query-") || name.starts_with("probe")))
            wipe_file(it->path());
    }
}

}  // namespace zephrakon::service
