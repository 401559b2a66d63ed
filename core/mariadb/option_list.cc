/*
 * Finds out which options an installed mariadbd knows by running it for its help text and picking
 * the names out. list_mariadbd_options first tries the cache through parse_known_options; without
 * a usable one, run_listing sends the program's output to a temporary file and parse_mariadbd_help
 * reads it. Only a successful run replaces the cache, so a failure is not remembered and the next
 * call tries again.
 */
#include "core/mariadb/option_list.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "core/files/file_io.h"
#include "core/mariadb/mariadb_options.h"
#include "core/processes/child_process.h"
#include "platform/process/own_process_id.h"

namespace zephrakon::core {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t MaxCacheBytes = 524288;
constexpr std::size_t MaxOutputBytes = 4194304;
// A run that yields fewer names than this counts as failed, so a short error text in place of the
// help never reaches the cache.
constexpr std::size_t FewestNames = 50;

// Written out by hand so that the result doesn't depend on the locale and bytes above 127 are
// simply refused.
bool is_name_byte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Every other cache file of the folder goes: one per series remains, the one of the MariaDB in use.
void remove_other_caches(const fs::path& cache)
{
    std::error_code error;
    for (fs::directory_iterator it(cache.parent_path(), error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The prefix and the ending must both match, so the .out files of runs still going on are
        // left alone. A file that can't be removed is passed over.
        if (name.size() >= 14 && name.starts_with("known-options-") && name.ends_with(".json") &&
            it->path().filename() != cache.filename()) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

// One run of the server's --verbose --help into `output`: its names, or why there are none (a run
// past the limit has std::errc::timed_out as its cause).
base::Result<std::vector<std::string>> run_listing(const ProcessRequest& request, const fs::path& output,
                                                   std::uint32_t limit_ms)
{
    ZEPH_TRY(auto child, start_process(request));
    // A program past its limit is ended here, before the caller deletes its output file.
    if (!child->wait(std::chrono::milliseconds(limit_ms))) {
        child->terminate();
        return base::Refusal{"", "mariadbd didn't list its options in time",
                             std::make_error_code(std::errc::timed_out)};
    }
    // The exit code isn't looked at; the number of names decides. Output that can't be read
    // becomes an empty text, gives no names and ends in the refusal below.
    auto listed = parse_mariadbd_help(read_file_limited(output, MaxOutputBytes).value_or(""));
    if (listed.size() < FewestNames)
        return base::failed("mariadbd didn't list its options");
    return listed;
}

}  // namespace

std::optional<std::vector<std::string>> parse_known_options(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    // With exceptions turned off, broken JSON comes back as a discarded value, which isn't an
    // array and so is refused on the next line.
    const auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (!parsed.is_array() || parsed.empty())
        return std::nullopt;
    std::set<std::string> names;
    for (const auto& element : parsed)
        if (element.is_string())
            names.insert(element.get<std::string>());
    return std::vector<std::string>(names.begin(), names.end());
}

// The help has two parts: the option descriptions, then a two-column table of variables and
// values. Names come from both, and the set sorts them and joins those found twice.
std::vector<std::string> parse_mariadbd_help(std::string_view text)
{
    std::set<std::string> names;
    bool in_table = false;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Without this, a blank line ending in CR LF would not look empty and the table would
        // never close.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (in_table) {
            if (line.empty()) {
                in_table = false;
                continue;
            }
            // The name is the first column: "innodb-buffer-pool-size 134217728" gives
            // innodb_buffer_pool_size.
            const std::string_view word = line.substr(0, line.find(' '));
            if (!word.empty() && std::all_of(word.begin(), word.end(), is_name_byte))
                names.insert(normalize_option_name(word));
            continue;
        }
        // Two runs of dashes with a space between them mark the table's start; one unbroken run
        // doesn't.
        if (line.size() > 5 && line.starts_with("-----") && line.find(" -----") != std::string_view::npos) {
            in_table = true;
            continue;
        }
        if (line.size() >= 3 && line.starts_with("  -")) {
            // In "  -P, --port=#" the long name's dashes are at position 6 and the name ends at
            // '=', giving port. Dashes past position 8 belong to the description, not to the
            // option.
            const auto dashes = line.find("--");
            if (dashes == std::string_view::npos || dashes > 8)
                continue;
            std::size_t stop = dashes + 2;
            while (stop < line.size() && is_name_byte(line[stop]))
                ++stop;
            if (stop > dashes + 2)
                names.insert(normalize_option_name(line.substr(dashes + 2, stop - dashes - 2)));
        }
    }
    return std::vector<std::string>(names.begin(), names.end());
}

base::Result<std::vector<std::string>> list_mariadbd_options(const fs::path& server, const fs::path& cache,
                                                             std::uint32_t limit_ms)
{
    // Shared by all threads: with the process id it gives every run its own output file, such as
    // known-options-x.4711-0.out for known-options-x.json.
    static std::atomic<std::uint64_t> counter{0};
    if (auto cached = parse_known_options(read_file_limited(cache, MaxCacheBytes)))
        return std::move(*cached);
    std::error_code code;
    if (fs::symlink_status(server, code).type() != fs::file_type::regular)
        return base::failed("mariadbd is missing");
    fs::create_directories(cache.parent_path(), code);
    const fs::path output = cache.parent_path() /
        (cache.stem().string() + "." + std::to_string(platform::own_process_id()) + "-" +
         std::to_string(counter.fetch_add(1)) + ".out");
    ProcessRequest request;
    request.program = server;
    // MariaDB accepts --no-defaults only as the first argument. It keeps option files on the
    // machine from changing or stopping the listing.
    request.args = {"--no-defaults", "--verbose", "--help"};
    request.working_dir = cache.parent_path();
    request.log_file = output;
    base::Result<std::vector<std::string>> names = run_listing(request, output, limit_ms);
    // Done before the result is looked at, so a failed run leaves no output file behind either.
    fs::remove(output, code);
    if (!names)
        return names;
    // A cache that can't be written is no failure: the names are still returned and the next call
    // runs the program again.
    remove_other_caches(cache);
    (void)write_text_file(cache, nlohmann::json(*names).dump());
    return names;
}

}  // namespace zephrakon::core
