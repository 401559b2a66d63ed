#include "window/shell/licences.h"

#include <algorithm>
#include <array>
#include <set>
#include <tuple>

#include "platform/libraries/library_versions.h"
#include "platform/ui/toolkit_version.h"
#include "window/shell/runtime_display_name.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

namespace {

using nlohmann::json;

// Debian 12's googletest, which the tests link; it has no version of its own to ask.
constexpr std::string_view GoogleTestVersion = "1.12.1";

std::pair<std::string_view, std::string_view> split_head(std::string_view text)
{
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos)
        return {text, {}};
    return {text.substr(0, dot), text.substr(dot + 1)};
}

bool all_digits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool head_greater(std::string_view a, std::string_view b)
{
    if (all_digits(a) && all_digits(b) && a.size() != b.size())
        return a.size() > b.size();
    const std::size_t shorter = std::min(a.size(), b.size());
    for (std::size_t index = 0; index < shorter; ++index) {
        if (a[index] != b[index])
            return static_cast<unsigned char>(a[index]) > static_cast<unsigned char>(b[index]);
    }
    return a.size() > b.size();
}

std::string nlohmann_version()
{
    return std::to_string(NLOHMANN_JSON_VERSION_MAJOR) + "." + std::to_string(NLOHMANN_JSON_VERSION_MINOR) + "." +
        std::to_string(NLOHMANN_JSON_VERSION_PATCH);
}

}  // namespace

std::vector<LicenceRow> library_licences()
{
    const platform::LibraryVersions versions = platform::library_versions();
    return {
        {"nlohmann/json", nlohmann_version(), "MIT", "https://github.com/nlohmann/json", false},
        {"libsodium", versions.libsodium, "ISC", "https://libsodium.org", false},
        {"libzip", versions.libzip, "BSD-3-Clause", "https://libzip.org", false},
        {"zlib", versions.zlib, "Zlib", "https://zlib.net", false},
        {"OpenSSL", versions.openssl, "Apache-2.0", "https://www.openssl.org", false},
        {"libcurl", versions.libcurl, "curl", "https://curl.se", false},
        {"GTK", platform::toolkit_version(), "LGPL-2.1-or-later", "https://www.gtk.org", false},
        {"GoogleTest", std::string(GoogleTestVersion), "BSD-3-Clause", "https://github.com/google/googletest", true},
    };
}

std::vector<LicenceRow> runtime_licences(const std::vector<client::InstalledRuntime>& installed)
{
    std::vector<LicenceRow> rows;
    std::set<std::tuple<std::string, std::string, std::string>> seen;
    for (const client::InstalledRuntime& runtime : installed) {
        const auto& [name, version, licence] = std::tie(runtime.name, runtime.version, runtime.license);
        if (name.empty() || version.empty() || !seen.emplace(name, version, licence).second)
            continue;
        rows.push_back({runtime_display_name(name), version, licence, {}, false});
    }
    std::sort(rows.begin(), rows.end(), [](const LicenceRow& a, const LicenceRow& b) {
        if (a.name != b.name)
            return a.name < b.name;
        return natural_greater(a.version, b.version);
    });
    return rows;
}

std::string licence_line(const LicenceRow& row)
{
    std::string line = "  " + row.name + " " + row.version + " \u2014 " + (row.licence.empty() ? "?" : row.licence);
    if (!row.web_address.empty())
        line += "  " + row.web_address;
    return line;
}

bool natural_greater(std::string_view a, std::string_view b)
{
    while (!a.empty() || !b.empty()) {
        const auto [a_head, a_rest] = split_head(a);
        const auto [b_head, b_rest] = split_head(b);
        if (a_head != b_head)
            return head_greater(a_head, b_head);
        a = a_rest;
        b = b_rest;
    }
    return false;
}

std::string licences_text(UiLanguage language, std::string_view program_version, const json* runtimes_list)
{
    const auto text = [&](UiTextId id) { return std::string(ui_text(language, id)); };
    const std::array<std::string_view, 1> title_arguments{program_version};
    std::string result =
        fill_template(ui_text(language, UiTextId::zephrakon_licences), ArgumentMarks::none, title_arguments);
    result += "\n\n" + text(UiTextId::made_by_zephrakon_developers_https) + "\n\n";
    result += text(UiTextId::libraries_built_into_zephrakon) + "\n";
    for (const LicenceRow& row : library_licences()) {
        result += licence_line(row);
        if (row.tests_only)
            result += "  (" + text(UiTextId::tests_only_not_shipped) + ")";
        result += "\n";
    }
    result += "\n" + text(UiTextId::runtimes_installed_computer) + "\n";
    if (runtimes_list == nullptr)
        return result + "  " + text(UiTextId::not_read_yet_open_licences) + "\n";
    const std::vector<LicenceRow> runtimes = runtime_licences(client::read_runtime_listing(*runtimes_list).installed);
    if (runtimes.empty())
        return result + "  " + text(UiTextId::none_yet) + "\n";
    for (const LicenceRow& row : runtimes)
        result += licence_line(row) + "\n";
    return result;
}

}  // namespace zephrakon::window
