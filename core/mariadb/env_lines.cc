#include "core/mariadb/env_lines.h"

#include <map>
#include <set>

#include "core/files/file_io.h"
#include "core/mariadb/sql_statements.h"

namespace zephrakon::core {
namespace {

constexpr std::size_t MaxEnvBytes = 262144;

bool is_unreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~';
}

// The lines of a text: split at LF, one CR dropped at each line's end; an empty piece after the
// last LF is no line.
std::vector<std::string_view> split_lines(std::string_view text, bool& last_has_line_feed)
{
    std::vector<std::string_view> lines;
    last_has_line_feed = true;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) {
            last_has_line_feed = false;
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace

std::string percent_encode(std::string_view text)
{
    constexpr std::string_view UpperHexDigits = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        if (is_unreserved(c)) {
            encoded += c;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        encoded += '%';
        encoded += UpperHexDigits[byte >> 4];
        encoded += UpperHexDigits[byte & 15];
    }
    return encoded;
}

std::string database_url(const DatabaseLogin& login, bool plain)
{
    return std::string(plain ? "mysql://" : "mysql+pymysql://") + percent_encode(login.user) + ":" +
        percent_encode(login.password) + "@127.0.0.1:" + std::to_string(login.port) + "/" +
        percent_encode(login.database);
}

std::string env_line_key(std::string_view line)
{
    const std::string trimmed = trim_blanks(line);
    if (trimmed.empty() || trimmed.front() == '#')
        return {};
    const auto equals = trimmed.find('=');
    if (equals == std::string::npos)
        return {};
    std::string key = trim_blanks(std::string_view(trimmed).substr(0, equals));
    if (key.size() > 6 && key.starts_with("export") && (key[6] == ' ' || key[6] == '\t'))
        key = trim_blanks(std::string_view(key).substr(7));
    return key;
}

bool read_env_database(const std::filesystem::path& project_folder)
{
    for (const char* name : {".env", ".env.example"}) {
        const auto text = read_file_limited(project_folder / name, MaxEnvBytes);
        if (!text)
            continue;
        bool laravel = false;
        bool other = false;
        bool ignored = false;
        for (const std::string_view line : split_lines(*text, ignored)) {
            const std::string key = env_line_key(line);
            laravel = laravel || key == "DB_DATABASE" || key == "DB_CONNECTION";
            other = other || key == "DB_NAME" || key == "DB_TYPE";
        }
        if (laravel != other)
            return laravel;
    }
    return false;
}

EnvPairs env_database_values(bool laravel, const DatabaseLogin& login)
{
    return {
        {laravel ? "DB_CONNECTION" : "DB_TYPE", "mysql"},
        {"DB_HOST", "127.0.0.1"},
        {"DB_PORT", std::to_string(login.port)},
        {laravel ? "DB_DATABASE" : "DB_NAME", login.database},
        {"DB_USERNAME", login.user},
        {"DB_PASSWORD", login.password},
    };
}

std::string set_env_values(std::string_view text, const EnvPairs& pairs)
{
    const std::string ending = text.size() >= 2 && text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : pairs)
        values.emplace(key, value);
    std::set<std::string> written;
    std::string result;
    bool last_has_line_feed = true;
    const auto lines = split_lines(text, last_has_line_feed);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string key = env_line_key(lines[i]);
        const auto found = key.empty() ? values.end() : values.find(key);
        if (found != values.end()) {
            if (written.insert(key).second)
                result += key + "=" + found->second + ending;
            continue;
        }
        result += std::string(lines[i]);
        if (i + 1 < lines.size() || last_has_line_feed)
            result += ending;
    }
    if (!result.empty() && !result.ends_with(ending))
        result += ending;
    for (const auto& [key, value] : pairs)
        if (written.insert(key).second)
            result += key + "=" + value + ending;
    return result;
}

}  // namespace zephrakon::core
