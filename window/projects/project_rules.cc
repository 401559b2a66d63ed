/*
 * Holds the checks and texts the project pages share, from state labels and chip colours to
 * addresses, names, search and log lines. The address checks first strip the scheme and one
 * trailing slash, then test the port and host piece by piece, so whatever remains unexpected makes
 * them fail. They work on views of the caller's text and keep no state.
 */
#include "window/projects/project_rules.h"

#include <cctype>

#include "core/encodings/ascii_text.h"

namespace zephrakon::window {

UiTextId state_label_id(ProjectState state)
{
    switch (state) {
    case ProjectState::running:
    case ProjectState::on:
        return UiTextId::main_on;
    case ProjectState::sleeping:
        return UiTextId::sleeping;
    case ProjectState::starting:
        return UiTextId::waking;
    case ProjectState::off:
        return UiTextId::main_off;
    case ProjectState::needs_download:
        return UiTextId::needs_download;
    default:
        return UiTextId::problem;
    }
}

std::array<std::uint32_t, 3> state_colours(const window::Palette& palette, ProjectState state)
{
    // An on project wears the running one's colours: both read "On".
    auto value = static_cast<std::size_t>(state == ProjectState::on ? ProjectState::running : state);
    // Three palette entries per state, picked by the enum's number: off is 3, so 34 + 3 * 3 = 43
    // and it takes 43 to 45. Problem is 5 and starts at 49, as would any higher value. Renumbering
    // ProjectState would therefore change the colours.
    std::size_t first = value <= 4 ? 34 + 3 * value : 49;
    return {palette[first], palette[first + 1], palette[first + 2]};
}

std::string project_address(std::string_view name, const ServerStatus& servers)
{
    std::string address;
    // Both ports must be known before either is used; otherwise the plain https form below is
    // returned.
    if (servers.http_port != 0 && servers.https_port != 0) {
        address = servers.tls ? "https://" : "http://";
        address += name;
        address += ".localhost";
        auto port = servers.tls ? servers.https_port : servers.http_port;
        // The scheme's default port is left out: with TLS, 443 adds nothing and 8443 adds ":8443".
        if (port != (servers.tls ? 443u : 80u))
            address += ":" + std::to_string(port);
        return address;
    }
    return "https://" + std::string(name) + ".localhost";
}

namespace {

bool all_digits(std::string_view text)
{
    // The loop alone would accept an empty text, and with it an address that ends in a bare colon.
    if (text.empty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// 1 to 5 digits with a value from 1 to 65535.
bool valid_port(std::string_view text)
{
    // Checking length and digits first means std::stoul can neither throw nor overflow.
    if (text.size() > 5 || !all_digits(text))
        return false;
    auto value = std::stoul(std::string(text));
    return value >= 1 && value <= 65535;
}

// Walks the host from dot to dot. The empty-label test refuses a leading, trailing or doubled dot.
bool valid_host_labels(std::string_view host)
{
    std::size_t start = 0;
    while (true) {
        auto dot = host.find('.', start);
        auto label = host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (label.empty() || label.front() == '-' || label.back() == '-')
            return false;
        if (dot == std::string_view::npos)
            return true;
        start = dot + 1;
    }
}

std::string_view trimmed(std::string_view text)
{
    // The cast is needed because std::isspace is undefined for negative char values, which UTF-8
    // bytes can be.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

}  // namespace

bool is_local_address(std::string_view text)
{
    std::string_view rest;
    if (text.size() < 7)
        return false;
    if (text.starts_with("http://"))
        rest = text.substr(7);
    else if (text.starts_with("https://"))
        rest = text.substr(8);
    else
        return false;
    // Only one slash is dropped. A path, query or user name stays in the host or port part and
    // fails there.
    if (rest.ends_with('/'))
        rest.remove_suffix(1);
    auto host = rest;
    auto colon = rest.find(':');
    if (colon != std::string_view::npos) {
        if (!valid_port(rest.substr(colon + 1)))
            return false;
        host = rest.substr(0, colon);
    }
    // ".localhost" has 10 characters, so 11 asks for at least one in front of it; bare "localhost"
    // is left to is_localhost_root_url. The suffix may be in any letter case.
    if (host.size() < 11 || !core::ascii_lower(host).ends_with(".localhost"))
        return false;
    for (char c : host) {
        bool allowed =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!allowed)
            return false;
    }
    return valid_host_labels(host);
}

bool is_localhost_root_url(std::string_view text)
{
    if (text.size() <= 15)
        return false;
    std::string_view rest;
    if (text.starts_with("http://localhost"))
        rest = text.substr(16);
    else if (text.starts_with("https://localhost"))
        rest = text.substr(17);
    else
        return false;
    if (rest.empty() || rest == "/")
        return true;
    if (rest.front() != ':')
        return false;
    rest.remove_prefix(1);
    if (rest.ends_with('/'))
        rest.remove_suffix(1);
    return valid_port(rest);
}

bool valid_project_name(std::string_view name)
{
    // The name becomes the label before ".localhost" in project_address, hence the DNS limit of 63
    // characters, no outer dashes and no "xn--", the prefix of encoded international labels.
    if (name.empty() || name.size() > 63 || name.front() == '-' || name.back() == '-' || name.starts_with("xn--"))
        return false;
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'))
            return false;
    }
    return true;
}

bool project_name_taken(const std::vector<ProjectInfo>& projects, std::string_view name)
{
    // Reserved even when no project has it.
    if (name == "phpmyadmin")
        return true;
    for (const auto& project : projects) {
        if (project.name == name)
            return true;
    }
    return false;
}

bool matches_search(const ProjectInfo& project, std::string_view search)
{
    auto wanted = core::ascii_lower(trimmed(search));
    // A search of nothing but spaces is empty after trimming and matches every project.
    if (wanted.empty())
        return true;
    return core::ascii_lower(project.name).find(wanted) != std::string::npos ||
        core::ascii_lower(project.address).find(wanted) != std::string::npos;
}

std::vector<std::size_t> visible_rows(const std::vector<ProjectInfo>& projects, std::string_view search)
{
    // These index the vector passed in, so they have to be worked out again once that list
    // changes.
    std::vector<std::size_t> rows;
    for (std::size_t index = 0; index < projects.size(); ++index) {
        if (matches_search(projects[index], search))
            rows.push_back(index);
    }
    return rows;
}

std::string shown_database_name(const ProjectInfo& project)
{
    if (!project.database_name.empty())
        return project.database_name;
    // A stored database name wins; otherwise it is derived from the project's, so shop-api shows
    // as shop_api.
    auto name = project.name;
    for (auto& c : name) {
        if (c == '-')
            c = '_';
    }
    return name;
}

std::string request_log_line(const LogEntry& entry)
{
    auto method = entry.method;
    // Pads short methods so GET lines up with POST; longer ones such as DELETE aren't cut.
    if (method.size() < 4)
        method.append(4 - method.size(), ' ');
    return entry.time + "  " + method + " " + entry.uri + "  " + std::to_string(entry.status) + "  " + entry.duration;
}

}  // namespace zephrakon::window
