/*
 * Picks the best installed build for a wanted version and looks for PHP files directly inside a
 * folder. The two jobs share no state. has_php_file is scan_for_php_file without the note on how
 * far its answer can be relied on while the folder stays unchanged.
 */
#include "service/projects/runtime_choice.h"

#include <system_error>

#include "core/numbers/version.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace fs = std::filesystem;

constexpr std::size_t MaxPhpFileEntries = 2000;

bool ends_in_php(const std::string& name)
{
    // The last dot must leave exactly three letters: index.PHP passes (9 - 5 = 4), a.php8 doesn't
    // (5 - 1 = 4, but "hp8" aside from the dot isn't the test's "php").
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || name.size() - dot != 4)
        return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(name[dot + 1]) == 'p' && lower(name[dot + 2]) == 'h' && lower(name[dot + 3]) == 'p';
}

}  // namespace

std::optional<InstalledRuntime> find_php_install(const std::vector<InstalledRuntime>& installed, std::string_view name,
                                                 std::string_view wanted)
{
    std::optional<Version> series;
    if (!wanted.empty()) {
        series = parse_version(wanted);
        if (!series)
            return std::nullopt;
    }
    // Points into the caller's list, which isn't changed during the loop; the result is a copy.
    const InstalledRuntime* best = nullptr;
    std::optional<Version> best_version;
    for (const InstalledRuntime& runtime : installed) {
        if (runtime.name != name)
            continue;
        if (name == "php" && !runtime.variant.empty() && runtime.variant != "nts")
            continue;
        const auto version = parse_version(runtime.version);
        if (!version || (series && !version_has_prefix(*series, *version)))
            continue;
        // best and best_version are set together, so best_version has a value whenever it is
        // compared. The strict comparison keeps the earlier of two equal versions.
        if (!best || compare_versions(*version, *best_version) > 0) {
            best = &runtime;
            best_version = version;
        }
    }
    if (!best)
        return std::nullopt;
    return *best;
}

PhpFileScan scan_for_php_file(const fs::path& folder, bool fallback)
{
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error)
        return {fallback, false};
    PhpFileScan scan;
    std::size_t seen = 0;
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        if (error)
            return {fallback, false};
        // Stops at entry 2001 with nothing found, so a huge folder can't hold up the caller.
        if (++seen > MaxPhpFileEntries)
            return scan;
        if (!ends_in_php(entries->path().filename().native()))
            continue;
        std::error_code status_error;
        // Set before the folder test and never reset: a link x.php to a folder isn't a find, but
        // it could lead to a file later.
        if (entries->is_symlink(status_error) || status_error)
            scan.listing_alone = false;
        if (!fs::is_directory(entries->path(), status_error)) {
            scan.found = true;
            return scan;
        }
    }
    // A failed increment turns the iterator into the end one, so the loop ends as if the listing
    // were complete; only the error tells the two apart.
    if (error)
        return {fallback, false};
    return scan;
}

bool has_php_file(const fs::path& folder, bool fallback)
{
    return scan_for_php_file(folder, fallback).found;
}

}  // namespace zephrakon::service
