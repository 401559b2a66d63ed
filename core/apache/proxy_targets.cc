/*
 * Decides from the text alone whether a directive would proxy beyond this computer; nothing is
 * resolved or contacted. Addresses are cut into scheme, authority and host, and every address ends
 * in one test of its authority, which takes literal loopback names and balancer groups. Handlers
 * and rewrite rules are first taken apart until such an address is left. Once proxying is asked
 * for, whatever can't be read as one counts as leading away.
 */
#include "core/apache/proxy_targets.h"

#include "core/encodings/ascii_text.h"

namespace zephrakon::core {

namespace {

bool is_space_or_tab(char c)
{
    return c == ' ' || c == '\t';
}

bool is_scheme_character(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
        c == '.';
}

bool loopback_host(std::string_view host)
{
    const std::string lower = ascii_lower(host);
    return lower == "127.0.0.1" || lower == "localhost" || lower == "[::1]";
}

// Characters that let Apache fill in part of an address at request time ($1, %1, %{VAR}, ${VAR}),
// escape one, or hide the host behind credentials.
bool written_out(std::string_view text)
{
    return text.find_first_of("$%\\{}@") == std::string_view::npos;
}

// The authority that starts at `text`: up to the path, query, fragment, a quote or a blank.
std::string_view authority_at(std::string_view text)
{
    return text.substr(0, text.find_first_of("/?#\"' \t"));
}

// The port is cut off: "localhost:3000" gives "localhost" and "[::1]:8080" gives "[::1]", whose
// own colons mustn't end the host. With no closing bracket the whole text comes back, which no
// loopback name matches.
std::string_view host_of(std::string_view authority)
{
    if (authority.rfind('[', 0) == 0) {
        const std::size_t close = authority.find(']');
        return authority.substr(0, close == std::string_view::npos ? authority.size() : close + 1);
    }
    return authority.substr(0, authority.find(':'));
}

bool authority_here(std::string_view scheme, std::string_view authority)
{
    return written_out(authority) && (ascii_lower(scheme) == "balancer" || loopback_host(host_of(authority)));
}

struct RewriteFlag {
    std::string key;  // lower case
    std::string value;
};

// mod_rewrite's flag field: "[a,b=c]" (the brackets are optional here), blanks around each flag.
std::vector<RewriteFlag> rewrite_flags(std::string_view field)
{
    if (!field.empty() && field.front() == '[')
        field.remove_prefix(1);
    if (!field.empty() && field.back() == ']')
        field.remove_suffix(1);
    std::vector<RewriteFlag> flags;
    // Each round takes one flag up to the next comma, so an empty field still yields one flag with
    // an empty key, which matches nothing.
    while (true) {
        const std::size_t comma = field.find(',');
        std::string_view flag = field.substr(0, comma);
        while (!flag.empty() && is_space_or_tab(flag.front()))
            flag.remove_prefix(1);
        while (!flag.empty() && is_space_or_tab(flag.back()))
            flag.remove_suffix(1);
        const std::size_t equals = flag.find('=');
        flags.push_back({ascii_lower(flag.substr(0, equals)),
                         equals == std::string_view::npos ? std::string() : std::string(flag.substr(equals + 1))});
        if (comma == std::string_view::npos)
            return flags;
        field.remove_prefix(comma + 1);
    }
}

// Why the flags proxy: the P flag gives the substitution as the address, a proxy handler its own.
struct RewriteProxy {
    bool flag = false;
    bool handler_away = false;
};

RewriteProxy proxy_of(const std::vector<RewriteFlag>& flags)
{
    RewriteProxy proxy;
    for (const RewriteFlag& flag : flags) {
        if (flag.key == "p" || flag.key == "proxy")
            proxy.flag = true;
        if ((flag.key == "h" || flag.key == "handler") && handler_proxies_away(flag.value))
            proxy.handler_away = true;
    }
    return proxy;
}

// The last word with its quotes, should Apache's split of the line ever differ from ours.
std::string last_word(std::string_view rest)
{
    while (!rest.empty() && is_space_or_tab(rest.back()))
        rest.remove_suffix(1);
    std::size_t start = rest.size();
    while (start > 0 && !is_space_or_tab(rest[start - 1]))
        --start;
    std::string word(rest.substr(start));
    std::erase_if(word, [](char c) { return c == '"' || c == '\''; });
    return word;
}

}  // namespace

bool proxies_only_here(std::string_view text)
{
    std::size_t at = 0;
    while ((at = text.find("://", at)) != std::string_view::npos) {
        std::size_t scheme_start = at;
        while (scheme_start > 0 && is_scheme_character(text[scheme_start - 1]))
            --scheme_start;
        const std::string_view scheme = text.substr(scheme_start, at - scheme_start);
        at += 3;
        if (!authority_here(scheme, authority_at(text.substr(at))))
            return false;
    }
    return true;
}

bool literal_loopback_target(std::string_view target)
{
    if (ascii_lower(target.substr(0, 5)) == "unix:") {
        const std::size_t bar = target.find('|');
        if (bar == std::string_view::npos || !written_out(target.substr(0, bar)))
            return false;
        target.remove_prefix(bar + 1);
    }
    std::size_t scheme_end = 0;
    while (scheme_end < target.size() && is_scheme_character(target[scheme_end]))
        ++scheme_end;
    // The address must start with its scheme; leading text isn't skipped as it is in
    // proxies_only_here.
    if (scheme_end == 0 || target.substr(scheme_end, 3) != "://")
        return false;
    return authority_here(target.substr(0, scheme_end), authority_at(target.substr(scheme_end + 3)));
}

bool handler_proxies_away(std::string_view handler)
{
    const std::string lower = ascii_lower(handler);
    if (lower.find("proxy") == std::string::npos)
        return false;
    return lower.rfind("proxy:", 0) != 0 || !literal_loopback_target(handler.substr(6));
}

std::vector<std::string> rewrite_arguments(std::string_view rest)
{
    std::vector<std::string> arguments;
    std::size_t at = 0;
    while (arguments.size() < 3) {
        while (at < rest.size() && is_space_or_tab(rest[at]))
            ++at;
        if (at == rest.size())
            break;
        const char quote = rest[at] == '"' || rest[at] == '\'' ? rest[at++] : '\0';
        const std::size_t start = at;
        // A backslash before a blank keeps the blank in the argument; a quote ends a quoted one.
        while (at < rest.size() && !(quote == '\0' ? is_space_or_tab(rest[at]) : rest[at] == quote))
            at += rest[at] == '\\' && at + 1 < rest.size() && is_space_or_tab(rest[at + 1]) ? 2 : 1;
        arguments.emplace_back(rest.substr(start, at - start));
        if (at < rest.size())
            ++at;
    }
    return arguments;
}

bool rewrite_proxies_away(std::string_view rest)
{
    const std::vector<std::string> arguments = rewrite_arguments(rest);
    // Flags are taken only from a third argument; with fewer, an empty field stands in and sets
    // neither mark.
    RewriteProxy proxy = proxy_of(rewrite_flags(arguments.size() == 3 ? arguments[2] : std::string()));
    const std::string word = last_word(rest);
    // The fallback can add a mark but not clear one, so when the two readings differ the stricter
    // wins.
    if (word.rfind('[', 0) == 0) {
        const RewriteProxy fallback = proxy_of(rewrite_flags(word));
        proxy.flag = proxy.flag || fallback.flag;
        proxy.handler_away = proxy.handler_away || fallback.handler_away;
    }
    if (proxy.handler_away)
        return true;
    // A P flag without a substitution to test counts as away.
    return proxy.flag && (arguments.size() < 2 || !literal_loopback_target(arguments[1]));
}

}  // namespace zephrakon::core
