#include "service/projects/shared_sites_page.h"

#include <array>
#include <utility>

#include "core/encodings/text_paths.h"
#include "service/projects/shared_sites_template.h"

namespace zephrakon::service {
using namespace core;

std::string php_quote(std::string_view text)
{
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\\' || c == '\'')
            quoted += '\\';
        quoted += c;
    }
    quoted += '\'';
    return quoted;
}

std::string expand_template(const std::filesystem::path& www_folder, const std::filesystem::path& config_file,
                            bool apache, std::uint16_t http_port)
{
    const std::array<std::pair<std::string_view, std::string>, 4> replacements{{
        {"@HTTPPORT@", php_quote(http_port == 80 ? std::string() : ":" + std::to_string(http_port))},
        {"@WWW@", php_quote(path_to_utf8(www_folder))},
        {"@CONFIG@", php_quote(path_to_utf8(config_file))},
        {"@WEB@", php_quote(apache ? "Apache" : "nginx")},
    }};
    const std::string_view page = SharedSitesTemplate;
    std::string text;
    text.reserve(page.size() + 512);
    std::size_t at = 0;
    while (at < page.size()) {
        const std::size_t mark = page.find('@', at);
        if (mark == std::string_view::npos) {
            text.append(page.substr(at));
            break;
        }
        text.append(page.substr(at, mark - at));
        at = mark + 1;
        bool replaced = false;
        for (const auto& [placeholder, replacement] : replacements) {
            if (page.substr(mark, placeholder.size()) == placeholder) {
                text += replacement;
                at = mark + placeholder.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            text += '@';
    }
    return text;
}

}  // namespace zephrakon::service
