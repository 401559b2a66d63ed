#include "core/encodings/https_address.h"

#include <algorithm>
#include <cstddef>

namespace zephrakon::core {
namespace {

bool is_host_character(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool is_path_character(char c)
{
    if (c < '!' || c > '~')
        return false;
    return c != '"' && c != '\'' && c != '#' && c != '<' && c != '>' && c != '@' && c != '\\' && c != '`';
}

}  // namespace

bool is_plain_https_url(std::string_view text)
{
    constexpr std::string_view Scheme = "https://";
    if (text.size() < 8 || text.size() > 2048 || !text.starts_with(Scheme))
        return false;
    std::string_view rest = text.substr(Scheme.size());
    const std::size_t host_end = std::min(rest.find_first_of(":/"), rest.size());
    const std::string_view host = rest.substr(0, host_end);
    if (host.empty() || !std::all_of(host.begin(), host.end(), is_host_character) || host.front() == '.' ||
        host.front() == '-' || host.back() == '.')
        return false;
    rest.remove_prefix(host_end);
    if (rest.starts_with(':')) {
        rest.remove_prefix(1);
        const std::size_t port_end = std::min(rest.find('/'), rest.size());
        const std::string_view port = rest.substr(0, port_end);
        if (port.empty() || port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        unsigned value = 0;
        for (char c : port)
            value = value * 10 + static_cast<unsigned>(c - '0');
        if (value < 1 || value > 65535)
            return false;
        rest.remove_prefix(port_end);
    }
    if (rest.empty())
        return true;
    return rest.front() == '/' && std::all_of(rest.begin(), rest.end(), is_path_character) &&
        rest.find("%00") == std::string_view::npos;
}

}  // namespace zephrakon::core
