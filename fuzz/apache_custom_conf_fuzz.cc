// custom.conf as the user writes it, checked for the shared Apache. The kept text is read again
// whole the way Apache reads a configuration file (a backslash just before the line feed joins the
// next line, with what was read so far counting, then blanks trimmed and comments dropped): it must
// give back each kept line alone, every one of them must pass the directive check on its own, and
// checking the kept text again must keep the same lines without a problem.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/apache/custom_conf_check.h"
#include "fuzz/support/fuzz_check.h"

namespace {

using namespace zephrakon;

bool apache_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The directive lines Apache's configuration reader takes from the text.
std::vector<std::string> apache_reads(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::string buffer;
        for (;;) {
            const std::size_t end = text.find('\n', at);
            const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
            buffer += text.substr(at, next - at);
            at = next;
            if (buffer.empty() || buffer.back() != '\n')
                break;
            std::size_t before = buffer.size() - 1;
            if (before > 0 && buffer[before - 1] == '\r')
                --before;
            if (before == 0 || buffer[before - 1] != '\\')
                break;
            buffer.resize(before - 1);
            if (at >= text.size())
                break;
        }
        std::size_t first = 0;
        std::size_t last = buffer.size();
        while (first < last && apache_space(buffer[first]))
            ++first;
        while (last > first && apache_space(buffer[last - 1]))
            --last;
        const std::string line = buffer.substr(first, last - first);
        if (!line.empty() && line.front() != '#')
            lines.push_back(line);
    }
    return lines;
}

// The kept lines as the check wrote them: one per line feed, without its own comments.
std::vector<std::string> kept_lines(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        ZEPHRAKON_FUZZ_CHECK(end != std::string_view::npos, "a kept line has no line feed");
        const std::string_view line = text.substr(0, end);
        if (line.empty() || line.front() != '#')
            lines.emplace_back(line);
        text.remove_prefix(end + 1);
    }
    return lines;
}

void check_line_alone(const std::string& line, const std::filesystem::path& logs)
{
    ZEPHRAKON_FUZZ_CHECK(!line.empty() && line.back() != '\\', "a kept line ends in a backslash");
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        ZEPHRAKON_FUZZ_CHECK((byte >= 0x20 && byte != 0x7F) || c == '\t', "a kept line has a control character");
    }
    std::size_t split = line.find_first_of(" \t>");
    if (split != std::string::npos && line[split] == '>')
        ++split;
    const std::string_view token = std::string_view(line).substr(0, split);
    const std::string_view rest =
        split == std::string::npos ? std::string_view() : std::string_view(line).substr(split);
    ZEPHRAKON_FUZZ_CHECK(!core::filter_apache_directives(token, rest, logs), "a kept line fails the directive check");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 65536)
        return 0;
    const std::filesystem::path logs = "/data/web/logs";
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const core::CustomConfCheck check = core::check_custom_conf(input, logs);
    const std::vector<std::string> kept = kept_lines(check.text);
    ZEPHRAKON_FUZZ_CHECK(apache_reads(check.text) == kept, "Apache reads the kept text as other lines");
    for (const std::string& line : kept)
        check_line_alone(line, logs);
    const core::CustomConfCheck again = core::check_custom_conf(check.text, logs);
    ZEPHRAKON_FUZZ_CHECK(again.problems.empty(), "the kept text fails the check");
    ZEPHRAKON_FUZZ_CHECK(kept_lines(again.text) == kept, "the kept text, checked again, keeps other lines");
    for (const std::string& problem : check.problems)
        ZEPHRAKON_FUZZ_CHECK(problem.find("would read differently") == std::string::npos,
                             "the line-by-line check and the whole-text reading disagree");
    return 0;
}
