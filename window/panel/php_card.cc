/*
 * Orders a PHP card's extensions, finds the series a project uses, and looks for a known name
 * close to an unknown one. suggest_name rests on edit_distance, whose results are capped just
 * above the given limit, so both must agree on that limit. The other functions work independently,
 * and none keeps state.
 */
#include "window/panel/php_card.h"

#include <algorithm>
#include <array>

#include "window/projects/missing_runtimes.h"

namespace zephrakon::window {

namespace {

// The order here is the order in which these extensions are listed while off.
constexpr std::array<std::string_view, 13> OptionalExtensions{
    "exif", "bcmath", "gmp", "soap", "xsl", "pdo_pgsql", "pgsql", "ldap", "sockets", "imap", "tidy", "ftp", "xdebug"};

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::vector<PhpExtensionRow> php_extension_rows(const PhpCard& card)
{
    std::vector<PhpExtensionRow> rows;
    std::vector<PhpExtensionRow> rest;
    for (const auto& row : card.extensions)
        (row.on ? rows : rest).push_back(row);
    // With curl on and zip, exif and bz2 off, the result is curl, exif, bz2, zip. Names that are
    // on or absent from the card are not in `rest` and are skipped.
    for (auto name : OptionalExtensions) {
        auto found =
            std::find_if(rest.begin(), rest.end(), [&](const PhpExtensionRow& row) { return row.name == name; });
        if (found != rest.end()) {
            rows.push_back(*found);
            rest.erase(found);
        }
    }
    std::sort(rest.begin(), rest.end(),
              [](const PhpExtensionRow& a, const PhpExtensionRow& b) { return a.name < b.name; });
    rows.insert(rows.end(), rest.begin(), rest.end());
    return rows;
}

std::size_t edit_distance(std::string_view name, std::string_view candidate, std::size_t limit)
{
    auto longer = std::max(name.size(), candidate.size());
    // Each insertion or deletion changes the length by one, so the difference in length is a lower
    // bound and the table can be skipped.
    if (longer - std::min(name.size(), candidate.size()) > limit)
        return limit + 1;
    // Three rows of the table: two back, the one above and the one being filled.
    std::vector<std::size_t> before(candidate.size() + 1);
    std::vector<std::size_t> above(candidate.size() + 1);
    std::vector<std::size_t> row(candidate.size() + 1);
    for (std::size_t j = 0; j <= candidate.size(); ++j)
        above[j] = j;
    for (std::size_t i = 1; i <= name.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= candidate.size(); ++j) {
            bool same = lower(name[i - 1]) == lower(candidate[j - 1]);
            row[j] = std::min({above[j] + 1, row[j - 1] + 1, above[j - 1] + (same ? 0 : 1)});
            // Two swapped neighbours cost one edit instead of two: "crul" is 1 away from "curl".
            if (i >= 2 && j >= 2 && lower(name[i - 1]) == lower(candidate[j - 2]) &&
                lower(name[i - 2]) == lower(candidate[j - 1]))
                row[j] = std::min(row[j], before[j - 2] + 1);
        }
        // After both swaps `before` holds the old `above`, `above` the row just filled, and `row`
        // a spare to overwrite. The final result is therefore read from `above`.
        std::swap(before, above);
        std::swap(above, row);
    }
    return std::min(above[candidate.size()], limit + 1);
}

std::optional<std::string> project_php_series(const window::ProjectInfo& project, const window::RuntimeInfo& installed)
{
    std::vector<std::string> versions{project.php};
    if (project.wants)
        versions.push_back(project.wants->php);
    for (const auto& version : versions) {
        if (version.empty())
            continue;
        auto series = window::version_series("php", version);
        // A version whose series has no dot doesn't settle the series, so the next source is
        // tried.
        if (series.find('.') != std::string::npos)
            return series;
    }
    auto php = installed.find("php");
    if (php == installed.end() || php->second.empty())
        return std::nullopt;
    // Listed newest first: the first one's series is the newest installed.
    return window::version_series("php", php->second.front());
}

std::optional<std::string> suggest_name(const std::vector<std::string>& known, std::string_view name)
{
    // No value means there is nothing to report; an empty string, returned further down, means the
    // name is unknown and nothing is close.
    if (name.empty() || known.empty() || std::binary_search(known.begin(), known.end(), name) ||
        std::find(known.begin(), known.end(), name) != known.end())
        return std::nullopt;
    std::string best;
    // One more than the limit of 2, so a capped distance can't win. On equal distances the name
    // that sorts first is kept, whatever the order of `known`.
    std::size_t best_distance = 3;
    // In a shorter name two edits would change most of the letters, so it gets no suggestion.
    if (name.size() >= 4) {
        for (const auto& candidate : known) {
            auto distance = edit_distance(name, candidate, 2);
            if (distance < best_distance || (distance == best_distance && distance <= 2 && candidate < best)) {
                best = candidate;
                best_distance = distance;
            }
        }
    }
    return best;
}

}  // namespace zephrakon::window
