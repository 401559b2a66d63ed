/*
 * Checks a user's own Apache directives line by line and builds the text to hand to Apache, with a
 * comment in place of what was refused and a list of problems for the user. Each logical line is
 * joined, trimmed, split into a directive and judged by filter_apache_directives, which answers
 * with a reason to refuse or with nothing. A refused opening tag takes its whole section with it.
 * The result is then run through the same check a second time, and it is used only if that pass
 * changes nothing and finds no problem.
 */
#include "core/apache/custom_conf_check.h"

#include <algorithm>
#include <array>

#include "core/apache/proxy_targets.h"
#include "core/encodings/ascii_text.h"
#include "core/encodings/text_paths.h"
#include "core/files/lexical_path.h"

namespace zephrakon::core {

namespace {

// Measured on the joined line without its line ends: 1000 bytes pass, 1001 don't. The message in
// check_each_line spells the number out, so change both together.
constexpr std::size_t LongestLine = 1000;
// This text and the next begin with a space because they are appended straight to a directive's
// name.
constexpr std::string_view RunsPrograms = " can't be used: the shared Apache doesn't run programs (CGI, Lua or "
                                          "server-side includes that exec)";
constexpr std::string_view ProxiesAway =
    " can't be used: the shared Apache proxies only to this computer (127.0.0.1, ::1 or localhost)";

bool is_one_of(std::string_view name, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool is_space_or_tab(char c)
{
    return c == ' ' || c == '\t';
}

bool is_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// The words are views into the given text, which must outlive them. Runs of spaces and tabs yield
// no empty words.
std::vector<std::string_view> words_of(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && is_space_or_tab(text[at]))
            ++at;
        const std::size_t start = at;
        while (at < text.size() && !is_space_or_tab(text[at]))
            ++at;
        if (at > start)
            words.push_back(text.substr(start, at - start));
    }
    return words;
}

// One logical line, joined as Apache joins them: a line whose text so far ends in a backslash
// just before its line feed (a carriage return may come between) goes on with the next one, the
// backslash taken out. The text so far counts: a line ending in two backslashes keeps one after
// the join, so even an empty line after it goes on with the next.
struct LogicalLine {
    std::string text;
    std::size_t first = 0;  // its first physical line, counted from 1
    std::size_t last = 0;
    bool too_long = false;
};

// Hands out logical lines while counting physical ones, so that problems can name the lines the
// user sees. It keeps only a view of the text. Call next() only while done() is false: at the end
// it would still count one more line.
class LineReader {
public:
    explicit LineReader(std::string_view text)
        : text_(text)
    {
    }

    [[nodiscard]] bool done() const { return at_ >= text_.size(); }
    [[nodiscard]] std::size_t count() const { return count_; }

    LogicalLine next()
    {
        LogicalLine line;
        line.first = count_ + 1;
        for (;;) {
            bool ended_by_line_feed = false;
            line.text += take(ended_by_line_feed);
            const bool continues = ended_by_line_feed && !line.text.empty() && line.text.back() == '\\';
            if (!continues)
                break;
            line.text.pop_back();
            // A backslash before the final line feed has nothing to join. Without this stop,
            // take() would run once more and count a line that doesn't exist.
            if (done())
                break;
        }
        // Tested after joining, so a long directive can't pass by being spread over several short
        // lines.
        line.too_long = line.text.size() > LongestLine;
        line.last = count_;
        return line;
    }

private:
    std::string_view take(bool& ended_by_line_feed)
    {
        const std::size_t end = text_.find('\n', at_);
        ended_by_line_feed = end != std::string_view::npos;
        std::string_view line = text_.substr(at_, ended_by_line_feed ? end - at_ : std::string_view::npos);
        at_ = ended_by_line_feed ? end + 1 : text_.size();
        ++count_;
        // Only one carriage return is taken off. A second one stays in the line and is later
        // refused as a control character.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t count_ = 0;  // physical lines taken
};

// A directive split into its token and the rest, and what kind of tag the token is.
struct Directive {
    // The views point into the line given to split_directive, so that string must live as long as
    // the directive is used.
    std::string_view token;
    std::string_view rest;
    bool opening = false;
    bool closing = false;
    std::string_view name;  // without "<", "</" and one trailing '>'
};

// A space or tab stays with the rest, while a '>' belongs to the token. So <Directory "/x"> gives
// the token "<Directory" and the rest " "/x">", and </Directory> is all token with an empty rest;
// both have the name "Directory".
Directive split_directive(std::string_view line)
{
    Directive directive;
    const std::size_t split = line.find_first_of(" \t>");
    directive.token = line.substr(0, split);
    if (split != std::string_view::npos) {
        directive.rest = line.substr(split);
        if (line[split] == '>') {
            directive.token = line.substr(0, split + 1);
            directive.rest = line.substr(split + 1);
        }
    }
    directive.name = directive.token;
    // The closing form is tested first, since it begins with '<' too and would otherwise count as
    // an opening tag.
    if (directive.name.rfind("</", 0) == 0) {
        directive.closing = true;
        directive.name.remove_prefix(2);
    } else if (directive.name.rfind('<', 0) == 0) {
        directive.opening = true;
        directive.name.remove_prefix(1);
    }
    if (!directive.name.empty() && directive.name.back() == '>')
        directive.name.remove_suffix(1);
    return directive;
}

// The filter compares names with fixed lists, so a name has to be readable as it stands: "Listen"
// in quotes or ${x} would match no list entry.
bool plain_directive_name(std::string_view name)
{
    if (name.empty() || !is_letter(name.front()))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return is_letter(c) || is_digit(c) || c == '_'; });
}

bool has_control_character(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Plain char may be signed, and bytes of UTF-8 text would then be negative and count as
        // below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t') || byte == 0x7F;
    });
}

std::optional<std::string> log_rule(std::string_view name, std::string_view rest,
                                    const std::filesystem::path& logs_folder)
{
    const std::string argument = first_directive_argument(rest);
    // The argument has already lost its quotes, so "|/bin/x" in quotes is recognised too. This
    // comes before the path rule so that the user gets the fitting reason.
    if (argument.rfind('|', 0) == 0 || ascii_lower(argument).rfind("syslog", 0) == 0)
        return std::string(name) + " can't send the log to a program";
    if (!log_path_allowed(logs_folder, argument)) {
        return std::string(name) + " may only write in Zephrakon's logs folder (" + path_to_utf8(logs_folder) +
            "), with the full path";
    }
    return std::nullopt;
}

// Handlers and types that make Apache run a program for a request.
bool names_a_program_handler(std::string_view rest)
{
    const std::string lower = ascii_lower(rest);
    // Searched in any letter case and anywhere in the arguments, whichever directive they belong
    // to, so AddHandler, SetHandler and AddType need no rules of their own.
    for (const std::string_view handler : {"cgi-script", "x-httpd-cgi", "lua-script"}) {
        if (lower.find(handler) != std::string::npos)
            return true;
    }
    return false;
}

// The Options that let Apache run programs: CGI, and server-side includes with exec.
std::optional<std::string> program_option(std::string_view rest)
{
    for (std::string_view word : words_of(rest)) {
        // A minus only switches an option off, so it is passed over; a plus is stripped before
        // comparing. Whole words are compared, which lets IncludesNOEXEC through while Includes is
        // refused.
        if (word.rfind('-', 0) == 0)
            continue;
        if (word.rfind('+', 0) == 0)
            word.remove_prefix(1);
        if (is_one_of(ascii_lower(word), {"execcgi", "includes", "all"}))
            return std::string(word);
    }
    return std::nullopt;
}

// What keeps the shared Apache from running programs and from proxying beyond this computer.
std::optional<std::string> program_or_proxy_rule(std::string_view name, std::string_view lower, std::string_view rest)
{
    // The lower-case name serves the comparisons and the user's spelling goes into the message.
    // The "lua" prefix covers every directive that begins with it, without listing them.
    if (is_one_of(lower, {"scriptalias", "scriptaliasmatch"}) || lower.rfind("lua", 0) == 0 ||
        names_a_program_handler(rest))
        return std::string(name) + std::string(RunsPrograms);
    if (lower == "options") {
        if (const std::optional<std::string> option = program_option(rest))
            return std::string(name) + " " + *option + std::string(RunsPrograms);
    }
    // Only the value On is refused, so "ProxyRequests Off" stays usable.
    if (is_one_of(lower, {"proxyrequests", "proxyexpressenable"}) &&
        ascii_lower(first_directive_argument(rest)) == "on")
        return std::string(name) + " On" + std::string(ProxiesAway);
    // Each group is judged on a different part: the proxy directives and RewriteRule on all their
    // arguments, the handler directives on the first one alone, which names the handler.
    const bool proxies_away = (is_one_of(lower,
                                         {"proxypass", "proxypassmatch", "proxyremote", "proxyremotematch",
                                          "balancermember", "authnzfcgidefineprovider"}) &&
                               !proxies_only_here(rest)) ||
        (is_one_of(lower, {"sethandler", "addhandler"}) && handler_proxies_away(first_directive_argument(rest))) ||
        (lower == "rewriterule" && rewrite_proxies_away(rest));
    if (proxies_away)
        return std::string(name) + std::string(ProxiesAway);
    return std::nullopt;
}

}  // namespace

// Takes off spaces and tabs and nothing else, so other control characters at the ends are still
// there for has_control_character to find.
std::string trim_space_tab(std::string_view text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && is_space_or_tab(text[first]))
        ++first;
    while (last > first && is_space_or_tab(text[last - 1]))
        --last;
    return std::string(text.substr(first, last - first));
}

std::string first_directive_argument(std::string_view rest)
{
    const std::string trimmed = trim_space_tab(rest);
    const std::string_view s = trimmed;
    if (s.empty())
        return {};
    if (s.front() == '"' || s.front() == '\'') {
        // Only the same kind of quote closes the argument. For "/a/b" in double quotes the closing
        // one is at 5, so 4 characters are taken from position 1. Without a closing quote,
        // everything after the opening one is returned.
        const std::size_t close = s.find(s.front(), 1);
        return std::string(s.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    }
    return std::string(s.substr(0, s.find_first_of(" \t")));
}

bool log_path_allowed(const std::filesystem::path& logs_folder, std::string_view path)
{
    // A backslash is part of a Linux file name: a path holding one would be checked as one
    // folder and opened as another.
    if (path.empty() || path.find('$') != std::string_view::npos || path.find('\\') != std::string_view::npos)
        return false;
    const std::string normal = lexically_normal_path(std::filesystem::path(std::string(path))).native();
    if (normal.empty() || normal.front() != '/')
        return false;
    std::string folder = lexically_normal_path(logs_folder).native();
    // Trailing slashes go, because the comparison below expects the separator right at
    // folder.size(); with "/srv/logs/" it would look for a second slash.
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return normal.size() > folder.size() + 1 && normal.compare(0, folder.size(), folder) == 0 &&
        normal[folder.size()] == '/' && normal.find("/../") == std::string::npos;
}

// Returns the reason to refuse a directive, or nothing to keep it. The first matching rule wins. A
// name that matches no rule is kept, so a directive that must not reach Apache needs an entry here
// or in program_or_proxy_rule.
std::optional<std::string> filter_apache_directives(std::string_view token, std::string_view rest,
                                                    const std::filesystem::path& logs_folder)
{
    // The tag marks are stripped again because this function receives the raw token. Opening and
    // closing tags are thus judged by the same name.
    std::string_view name = token;
    if (name.rfind("</", 0) == 0)
        name.remove_prefix(2);
    else if (name.rfind('<', 0) == 0)
        name.remove_prefix(1);
    if (!name.empty() && name.back() == '>')
        name.remove_suffix(1);
    const std::string lower = ascii_lower(name);
    const std::string shown(name);

    if (is_one_of(lower,
                  {"listen", "serverroot", "pidfile", "mutex", "defaultruntimedir", "scoreboardfile", "user", "group",
                   "coredumpdirectory"}))
        return shown + " is Zephrakon's: Apache listens only on 127.0.0.1 behind nginx, with its own files";
    if (is_one_of(lower, {"include", "includeoptional"}))
        return shown + " can't be used: every line must be here, where Zephrakon can check it";
    if (is_one_of(lower, {"loadmodule", "loadfile"}))
        return "modules are turned on with the tick boxes in Settings > Apache";
    if (lower == "virtualhost")
        return "<VirtualHost> can't be used: each project's host is Zephrakon's, and nginx only sends Apache those";
    if (is_one_of(lower, {"define", "undefine"}))
        return shown + " can't be used: Zephrakon's config doesn't read variables";
    if (lower == "errorlog")
        return "ErrorLog is Zephrakon's (logs/apache-error.log), shown in the project's Log tab";
    if (is_one_of(lower, {"customlog", "transferlog", "globallog", "forensiclog", "scriptlog"}))
        return log_rule(shown, rest, logs_folder);
    // The program type is looked for in any letter case. A variable is refused as well, since the
    // map's type can't be read from the text while one is in it.
    if (lower == "rewritemap" &&
        (ascii_lower(rest).find("prg:") != std::string::npos || rest.find("${") != std::string_view::npos))
        return "a RewriteMap can't run a program";
    if (is_one_of(lower, {"macro", "use", "undefmacro"}))
        return "macros can't be used: the lines they'd write aren't here, where Zephrakon can check them";
    if (is_one_of(lower, {"heartbeatlisten", "heartbeataddress", "heartbeatstorage"}))
        return shown + " can't be used: the shared Apache doesn't talk to the network beyond this computer";
    if (lower == "extfilterdefine")
        return "ExtFilterDefine can't be used: it runs a program";
    return program_or_proxy_rule(shown, lower, rest);
}

namespace {

// The kept lines of a checked text, without the comments the check wrote in place of others.
std::string without_comments(std::string_view checked)
{
    // Kept lines never begin with '#', because the check skips the user's own comments; whatever
    // begins with it here is a note. Each line keeps its line feed, so the result can be compared
    // directly with the second pass's text.
    std::string kept;
    while (!checked.empty()) {
        const std::size_t end = checked.find('\n');
        const std::string_view line = checked.substr(0, end == std::string_view::npos ? checked.size() : end + 1);
        if (line.front() != '#')
            kept += line;
        checked.remove_prefix(line.size());
    }
    return kept;
}

// While section is empty, each line is judged on its own; once an opening tag is refused, lines
// are passed over until its matching end. Line numbers in problems refer to the given text,
// although joined lines are written out as one.
CustomConfCheck check_each_line(std::string_view text, const std::filesystem::path& logs_folder)
{
    CustomConfCheck check;
    std::string section;  // lower-case name of a section being left out; empty when none
    int depth = 0;
    std::size_t section_first = 0;
    LineReader reader(text);
    while (!reader.done()) {
        const LogicalLine line = reader.next();
        const std::string label = line.first == line.last
            ? "line " + std::to_string(line.first)
            : "lines " + std::to_string(line.first) + "-" + std::to_string(line.last);
        // The reason goes only into the problems. The text gets a fixed one-line comment, which
        // the second pass skips.
        auto leave_out = [&](const std::string& reason) {
            check.problems.push_back(label + ": " + reason);
            check.text += "# Zephrakon left out " + label + "\n";
        };
        if (line.too_long) {
            leave_out("the line is longer than 1000 characters");
            continue;
        }
        const std::string trimmed = trim_space_tab(line.text);
        // Comes after the joining, so "# note \" followed by "Listen 80" is one comment, as it is
        // for Apache. Comments aren't copied to the result, so their characters don't matter.
        if (trimmed.empty() || trimmed.front() == '#')
            continue;
        if (has_control_character(trimmed)) {
            leave_out("the line has a control character");
            continue;
        }
        const Directive directive = split_directive(trimmed);
        const std::string lname = ascii_lower(directive.name);
        if (!section.empty()) {
            if (directive.opening && lname == section)
                ++depth;
            // Depth drops only when the closing tag has the section's name, thanks to the order of
            // these tests. For a <VirtualHost> inside a refused one it goes 1, 2, 1, 0, and only
            // the last end finishes the section.
            if (directive.closing && lname == section && --depth == 0) {
                check.problems.push_back("lines " + std::to_string(section_first) + "-" + std::to_string(line.last) +
                                         ": the <" + section + "> section is left out up to its end");
                section.clear();
            }
            continue;
        }
        // Must come before the filter, whose lists need a plain name, and before the section note
        // below, which writes the name into the result.
        if (!plain_directive_name(directive.name)) {
            leave_out("a directive is written as its plain name (no quotes or ${...})");
            continue;
        }
        const std::optional<std::string> reason =
            filter_apache_directives(directive.token, directive.rest, logs_folder);
        if (!reason && trimmed.back() == '\\') {
            leave_out("the line ends in a backslash, so Apache would join the next line to it");
            continue;
        }
        if (!reason) {
            check.text += trimmed + "\n";
            continue;
        }
        leave_out(*reason);
        // The contents must go with the refused tag; otherwise they would apply outside the
        // section they were written for. A refused closing tag on its own costs just its line.
        if (directive.opening) {
            section = lname;
            depth = 1;
            section_first = line.first;
            check.text += "# Zephrakon left out the <" + std::string(directive.name) + "> section from line " +
                std::to_string(line.first) + "\n";
        }
    }
    // A section still open here has swallowed everything to the end, so the problem names the last
    // physical line read.
    if (!section.empty()) {
        check.problems.push_back("lines " + std::to_string(section_first) + "-" + std::to_string(reader.count()) +
                                 ": the <" + section + "> section is left out (it has no end)");
    }
    return check;
}

}  // namespace

CustomConfCheck check_custom_conf(std::string_view text, const std::filesystem::path& logs_folder)
{
    // A UTF-8 byte order mark would become part of the first directive's name, which would then be
    // refused as not plain.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.remove_prefix(3);
    CustomConfCheck check = check_each_line(text, logs_folder);
    // The kept text is what Apache reads, as a whole: each kept line must come back alone and
    // pass again, or none is used.
    const CustomConfCheck again = check_each_line(check.text, logs_folder);
    // The second pass drops the notes as comments, so they are removed from the first text before
    // comparing. A new problem alone is enough to fail.
    if (again.text != without_comments(check.text) || !again.problems.empty()) {
        check.problems.push_back("the lines would read differently in Apache than they were checked, so none is used");
        // The problems of the first pass stay in the list, so the user still sees the reasons for
        // single lines.
        check.text = "# Zephrakon left out every line\n";
    }
    return check;
}

}  // namespace zephrakon::core
