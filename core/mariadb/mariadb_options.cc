#include "core/mariadb/mariadb_options.h"

#include <algorithm>
#include <array>
#include <set>
#include <system_error>

#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/mariadb/mariadb_settings.h"
#include "core/mariadb/sql_statements.h"
#include "core/settings/data_folder.h"

namespace zephrakon::core {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t MaxCustomIniBytes = 262144;
constexpr std::size_t MaxLineBytes = 1000;
constexpr std::size_t MaxOptionNameBytes = 64;

enum class Reason { files, reach, network, password };

struct RefusedOption {
    std::string_view name;
    Reason reason;
};

// Tried in this order; the first row the name equals or begins decides.
constexpr std::array<RefusedOption, 43> RefusedOptions{{
    {"datadir", Reason::files},
    {"basedir", Reason::files},
    {"port", Reason::reach},
    {"socket", Reason::reach},
    {"named_pipe", Reason::reach},
    {"shared_memory", Reason::reach},
    {"shared_memory_base_name", Reason::reach},
    {"bind_address", Reason::network},
    {"extra_port", Reason::network},
    {"skip_networking", Reason::network},
    {"proxy_protocol_networks", Reason::network},
    {"pid_file", Reason::files},
    {"log_error", Reason::files},
    {"general_log_file", Reason::files},
    {"slow_query_log_file", Reason::files},
    {"log_slow_query_file", Reason::files},
    {"log_bin", Reason::files},
    {"log_bin_index", Reason::files},
    {"log_basename", Reason::files},
    {"relay_log", Reason::files},
    {"relay_log_index", Reason::files},
    {"log_tc", Reason::files},
    {"master_info_file", Reason::files},
    {"relay_log_info_file", Reason::files},
    {"plugin_dir", Reason::files},
    {"plugin_load", Reason::files},
    {"plugin_load_add", Reason::files},
    {"skip_grant_tables", Reason::password},
    {"init_file", Reason::password},
    {"secure_file_priv", Reason::files},
    {"user", Reason::files},
    {"innodb_data_home_dir", Reason::files},
    {"innodb_log_group_home_dir", Reason::files},
    {"innodb_undo_directory", Reason::files},
    {"aria_log_dir_path", Reason::files},
    {"lc_messages_dir", Reason::files},
    {"character_sets_dir", Reason::files},
    {"debug", Reason::files},
    {"defaults_file", Reason::files},
    {"defaults_extra_file", Reason::files},
    {"defaults_group_suffix", Reason::files},
    {"no_defaults", Reason::files},
    {"print_defaults", Reason::files},
}};

// Options of their own, though each begins a refused name.
constexpr std::array<std::string_view, 5> Exempt{"general_log", "slow_query_log", "log_slow_query", "lc_messages",
                                                 "innodb"};

std::string_view reason_text(Reason reason)
{
    switch (reason) {
    case Reason::network:
        return " can't be set: Zephrakon keeps MariaDB on this computer only (127.0.0.1), reached through its own port";
    case Reason::password:
        return " can't be set: it would let anyone in without a password";
    case Reason::reach:
        return " can't be set here: Zephrakon chooses how MariaDB is reached (change the port in Settings > Database)";
    case Reason::files:
        break;
    }
    return " is set by Zephrakon (where MariaDB keeps its files and logs) and can't be changed";
}

bool is_name_byte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool is_group_byte(char c)
{
    return is_name_byte(c) || c == '.';
}

void leave_out_line(CustomIniCheck& check, std::size_t number, const std::string& reason)
{
    check.problems.push_back("line " + std::to_string(number) + ": " + reason);
    check.text += "# Zephrakon left out line " + std::to_string(number) + "\n";
}

void check_line(CustomIniCheck& check, std::set<std::string>& keys, std::size_t number, std::string_view raw)
{
    if (raw.size() > MaxLineBytes) {
        leave_out_line(check, number, "the line is longer than 1000 characters");
        return;
    }
    const std::string line = trim_blanks(raw);
    if (line.empty() || line.front() == '#' || line.front() == ';')
        return;
    if (line.front() == '!') {
        leave_out_line(check, number, "!include can't be used: every line must be here, where Zephrakon can check it");
        return;
    }
    if (line.front() == '[') {
        const bool well_formed =
            line.size() >= 3 && line.back() == ']' && std::all_of(line.begin() + 1, line.end() - 1, is_group_byte);
        if (!well_formed) {
            leave_out_line(check, number, "a group is written as [name]");
            return;
        }
        check.text += line + "\n";
        return;
    }
    const auto equals = line.find('=');
    const std::string written = trim_blanks(std::string_view(line).substr(0, equals));
    const std::string value =
        equals == std::string::npos ? std::string() : trim_blanks(std::string_view(line).substr(equals + 1));
    if (const auto error = check_option_name(written)) {
        leave_out_line(check, number, *error);
        return;
    }
    if (const auto error = check_option_value(value)) {
        leave_out_line(check, number, written + ": " + *error);
        return;
    }
    keys.insert(normalize_option_name(written));
    check.text += written;
    if (equals != std::string::npos)
        check.text += "=" + value;
    check.text += "\n";
}

}  // namespace

fs::path mariadb_custom_ini_path(const fs::path& data_folder, std::string_view series)
{
    return DataFolder(data_folder).mariadb_custom_ini(series);
}

std::string custom_ini_header(std::string_view series)
{
    const std::string s(series);
    return "# Your own my.ini lines for MariaDB " + s +
        ".\n"
        "# Zephrakon adds them after the values in Settings > Database, in the [mysqld] group, so a line here wins.\n"
        "# Lines that would move MariaDB's files, change its port, open it beyond this computer or let\n"
        "# anyone in without a password are left out (Show the final my.ini says which).\n"
        "# Changes are used the next time MariaDB " +
        s +
        " starts: Restart it in Settings > Database.\n"
        "\n";
}

base::Result<void> ensure_custom_ini(const fs::path& data_folder, std::string_view series)
{
    return create_text_file_if_missing(mariadb_custom_ini_path(data_folder, series), custom_ini_header(series));
}

std::string load_custom_ini(const fs::path& data_folder, std::string_view series)
{
    const fs::path path = mariadb_custom_ini_path(data_folder, series);
    std::error_code code;
    if (fs::symlink_status(path, code).type() != fs::file_type::regular)
        return {};
    auto text = read_file_limited(path, MaxCustomIniBytes);
    if (!text || *text == custom_ini_header(series))
        return {};
    return *text;
}

std::string normalize_option_name(std::string_view name)
{
    std::string normal = trim_blanks(name);
    for (char& c : normal) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        else if (c == '-')
            c = '_';
    }
    return normal;
}

std::optional<std::string> check_option_value(std::string_view value)
{
    if (value.size() > MaxLineBytes)
        return "the value is longer than 1000 characters";
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127)
            return "the value must be one line, with no control characters";
    }
    return std::nullopt;
}

std::optional<std::string> check_option_name(std::string_view name)
{
    const std::string written = trim_blanks(name);
    const bool malformed = written.empty() || written.size() > MaxOptionNameBytes ||
        !std::all_of(written.begin(), written.end(), is_name_byte) || written.front() == '-' || written.front() == '_';
    if (malformed) {
        const std::string shown =
            written.size() > MaxOptionNameBytes ? written.substr(0, MaxOptionNameBytes) + "..." : written;
        return "\"" + shown + "\" isn't a my.ini option name (letters, digits, _ and -)";
    }
    std::string normal = normalize_option_name(written);
    while (normal.size() >= 6 && normal.starts_with("loose_"))
        normal.erase(0, 6);
    std::string base = normal;
    for (const std::string_view prefix : {"skip_", "enable_", "disable_", "maximum_"}) {
        if (base.starts_with(prefix)) {
            base.erase(0, prefix.size());
            break;
        }
    }
    if (auto reason = match_refused_option(written, normal))
        return reason;
    if (base != normal) {
        if (auto reason = match_refused_option(written, base))
            return reason;
        if ("skip_" + base != normal)
            if (auto reason = match_refused_option(written, "skip_" + base))
                return reason;
    }
    return std::nullopt;
}

std::optional<std::string> match_refused_option(std::string_view written, std::string_view name)
{
    if (name.empty())
        return std::nullopt;
    if (name.size() >= 5 && name.starts_with("wsrep"))
        return std::string(written) + std::string(reason_text(Reason::network));
    const bool exempt = std::find(Exempt.begin(), Exempt.end(), name) != Exempt.end();
    for (const RefusedOption& row : RefusedOptions) {
        const bool matches = exempt ? row.name == name : row.name.starts_with(name);
        if (matches)
            return std::string(written) + std::string(reason_text(row.reason));
    }
    return std::nullopt;
}

CustomIniCheck check_custom_ini(std::string_view text)
{
    CustomIniCheck check;
    if (text.size() >= 3 && text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::set<std::string> keys;
    std::size_t number = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        check_line(check, keys, ++number, text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    check.keys.assign(keys.begin(), keys.end());
    return check;
}

MariadbLines collect_mariadb_lines(const fs::path& data_folder, std::string_view series,
                                   const MariadbSettings* settings)
{
    MariadbLines lines;
    if (settings)
        for (const auto& [name, value] : settings->ini)
            if (!check_option_name(name) && !check_option_value(value))
                lines.ini.emplace(name, value);
    const std::string custom = load_custom_ini(data_folder, series);
    if (!custom.empty())
        lines.custom = check_custom_ini(custom).text;
    return lines;
}

}  // namespace zephrakon::core
