#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// nginx's own reading of a configuration text, for checking what the writers produce: the words
// as nginx takes them apart (quotes and escapes undone) and the directives they form.
namespace zephrakon::fuzz {

// One directive: its name, its arguments and, for a block, what it holds.
struct NginxDirective {
    std::string name;
    std::vector<std::string> arguments;
    std::vector<NginxDirective> block;  // empty for a directive ended by ';'
    bool has_block = false;
    bool quoted_name = false;  // nginx takes a quoted word as a name too; our writers never write one
};

// The directives of a whole file as nginx reads them (ngx_conf_read_token's rules: words split at
// white space, ';', '{' and '}', '#' comments, '"' and '\'' quotes whose closing quote must be
// followed by a separator, '\' escapes). No value, with the reason in `error`, where nginx would
// refuse the text: an unclosed quote or block, a stray '}', a word after a closing quote, or a
// directive left without ';' at the end.
[[nodiscard]] std::optional<std::vector<NginxDirective>> read_nginx_conf(std::string_view text, std::string& error);

}  // namespace zephrakon::fuzz
