#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The check of the user's own Apache lines: nothing in them may change where Apache listens,
// which files it uses or which modules it loads, or make it run programs or proxy beyond this
// computer. Lines that fail are replaced by a comment in the text that is used, and a problem
// says why. Pure; safe on any thread.
namespace zephrakon::core {

struct CustomConfCheck {
    std::string text;                   // the lines to use, each ending with a line feed
    std::vector<std::string> problems;  // one per line or section left out, in file order
};

// Lines are joined where Apache joins them (a backslash just before the line feed). A kept line
// never ends in a backslash, and the kept text, read again whole as Apache reads it, gives back
// each kept line alone; should it not, nothing is kept. `logs_folder` is the web folder's logs
// folder, the one place custom logs may go.
[[nodiscard]] CustomConfCheck check_custom_conf(std::string_view text, const std::filesystem::path& logs_folder);

// Why the shared Apache leaves the directive out; nothing when it may be used. `token` is the
// directive as written (a section's "<Name" or "<Name>" included), `rest` what follows it.
[[nodiscard]] std::optional<std::string> filter_apache_directives(std::string_view token, std::string_view rest,
                                                                  const std::filesystem::path& logs_folder);

// The first argument of a directive's rest of line, without its quote marks.
[[nodiscard]] std::string first_directive_argument(std::string_view rest);

// Whether a log file path is a full path inside the logs folder (any case, either slash).
[[nodiscard]] bool log_path_allowed(const std::filesystem::path& logs_folder, std::string_view path);

// Without the spaces and tabs at both ends.
[[nodiscard]] std::string trim_space_tab(std::string_view text);

}  // namespace zephrakon::core
