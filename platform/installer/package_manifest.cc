/*
 * Turns a package's manifest from JSON text into a PackageManifest and back.
 * parse_package_manifest checks the header, then each file entry by itself, then the paths against
 * each other, and the first problem ends it with a message, so a caller gets a fully checked
 * manifest or none. The checks for codes, versions and paths keep no state and also serve other
 * code, such as the product records.
 */
#include "platform/installer/package_manifest.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "base/encodings/json_members.h"

namespace zephrakon::platform {

namespace {

bool is_upper_hex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

bool is_lower_hex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool is_digest(std::string_view text)
{
    return text.size() == 64 && std::all_of(text.begin(), text.end(), is_lower_hex);
}

base::Result<PackageFile> parse_file(const nlohmann::json& item)
{
    PackageFile file;
    const std::string* path = base::text_member(item, "path");
    if (path == nullptr || !is_package_path(*path))
        return base::failed("a file has no usable path");
    file.path = *path;
    const auto size = base::uint64_member(item, "size");
    const std::string* digest = base::text_member(item, "sha256");
    const auto mode = base::uint64_member(item, "mode");
    // JSON has no octal numbers, so 0755 appears in the manifest as 493. The limit 0777 is 511,
    // which refuses a set-user-ID mode such as 04755 (2541).
    if (!size || digest == nullptr || !is_digest(*digest) || !mode || *mode > 0777)
        return base::failed("the file " + file.path + " has no usable size, sha256 or mode");
    file.size = *size;
    file.sha256 = *digest;
    file.mode = static_cast<unsigned>(*mode);
    return file;
}

// A file that is also another file's folder could never be unpacked: refuse it with the doubles.
base::Result<void> paths_are_distinct(const std::vector<PackageFile>& files)
{
    std::set<std::string> paths;
    for (const PackageFile& file : files) {
        if (!paths.insert(file.path).second)
            return base::failed("the file " + file.path + " is listed twice");
    }
    for (const PackageFile& file : files) {
        // Paths that start with "a/" stand together in the sorted set, and lower_bound finds the
        // first of them. Looking at the entry right after "a" wouldn't do: in "a", "a-b", "a/c"
        // the '-' sorts before '/', so "a-b" would hide the clash with "a/c".
        const std::string folder = file.path + "/";
        const auto next = paths.lower_bound(folder);
        if (next != paths.end() && next->starts_with(folder))
            return base::failed("the file " + file.path + " is also a folder");
    }
    return base::succeeded();
}

base::Result<void> parse_header(const nlohmann::json& document, PackageManifest& manifest)
{
    const auto format = base::uint64_member(document, "format");
    if (!format || *format != static_cast<std::uint64_t>(PackageFormat))
        return base::failed("the package's format isn't 1");
    const std::string* product = base::text_member(document, "product_code");
    const std::string* upgrade = base::text_member(document, "upgrade_code");
    const std::string* version = base::text_member(document, "version");
    if (product == nullptr || !is_product_code(*product) || upgrade == nullptr || !is_product_code(*upgrade))
        return base::failed("the package has no usable product_code or upgrade_code");
    if (version == nullptr || version->empty())
        return base::failed("the package has no version");
    if (!parse_dotted_version(*version))
        return base::failed("the package's version isn't one to four dotted numbers");
    // Filled in only after all checks have passed. The format isn't copied, as the member's
    // default is already the one accepted value.
    manifest.product_code = *product;
    manifest.upgrade_code = *upgrade;
    manifest.version = *version;
    return base::succeeded();
}

}  // namespace

std::uint64_t PackageManifest::total_size() const
{
    std::uint64_t sum = 0;
    for (const PackageFile& file : files)
        sum += file.size;
    return sum;
}

// A linear search for the exact path, case included. The pointer leads into `files`, so it goes
// stale when that vector is changed.
const PackageFile* PackageManifest::find(std::string_view path) const
{
    const auto found =
        std::find_if(files.begin(), files.end(), [&](const PackageFile& file) { return file.path == path; });
    return found == files.end() ? nullptr : &*found;
}

std::optional<std::vector<std::uint32_t>> parse_dotted_version(std::string_view text)
{
    std::vector<std::uint32_t> parts;
    std::uint64_t value = 0;
    // Tells whether the current group has a digit yet, which refuses "", ".1", "1..2" and "1.". A
    // dot is also refused once three groups are stored, so "1.2.3.4.5" fails at its fourth dot.
    bool digits = false;
    for (const char c : text) {
        if (c == '.') {
            if (!digits || parts.size() == 3)
                return std::nullopt;
            parts.push_back(static_cast<std::uint32_t>(value));
            value = 0;
            digits = false;
        } else if (c >= '0' && c <= '9') {
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
            // Checked after each digit, so value is at most 4294967295 before the next one, and
            // ten times that plus 9 still fits in 64 bits.
            if (value > 0xFFFFFFFFu)
                return std::nullopt;
            digits = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    parts.push_back(static_cast<std::uint32_t>(value));
    return parts;
}

std::optional<int> compare_dotted_versions(std::string_view a, std::string_view b)
{
    auto first = parse_dotted_version(a);
    auto second = parse_dotted_version(b);
    if (!first || !second)
        return std::nullopt;
    first->resize(4, 0);
    second->resize(4, 0);
    return *first < *second ? -1 : (*first == *second ? 0 : 1);
}

bool is_product_code(std::string_view text)
{
    if (text.size() != 38 || text.front() != '{' || text.back() != '}')
        return false;
    // Index 0 is the brace, so dashes at 9, 14, 19 and 24 leave groups of 8, 4, 4, 4 and 12
    // digits.
    for (std::size_t i = 1; i < 37; ++i) {
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        if (dash ? text[i] != '-' : !is_upper_hex(text[i]))
            return false;
    }
    return true;
}

bool is_package_path(std::string_view path)
{
    if (path.empty() || path.size() > 1024 || path.front() == '/' || path.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // The `<=` gives a trailing slash one more round: for "a/" start becomes 2, the path's size,
    // and the empty element there is refused. For "a" start also becomes 2, past the size of 1,
    // and the loop ends.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view element = path.substr(start, end - start);
        if (element.empty() || element == "." || element == "..")
            return false;
        start = end + 1;
    }
    return true;
}

base::Result<PackageManifest> parse_package_manifest(std::string_view text)
{
    // The false turns exceptions off, so broken JSON comes back as a discarded value, which the
    // next test refuses.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return base::failed("the package's manifest isn't a JSON object");
    PackageManifest manifest;
    ZEPH_TRY_VOID(parse_header(document, manifest));
    const nlohmann::json* files = base::array_member(document, "files");
    if (files == nullptr)
        return base::failed("the package lists no files");
    for (const nlohmann::json& item : *files) {
        ZEPH_TRY(auto file, parse_file(item));
        manifest.files.push_back(std::move(file));
    }
    ZEPH_TRY_VOID(paths_are_distinct(manifest.files));
    return manifest;
}

std::string package_manifest_text(const PackageManifest& manifest)
{
    nlohmann::json files = nlohmann::json::array();
    for (const PackageFile& file : manifest.files)
        files.push_back({{"path", file.path}, {"size", file.size}, {"sha256", file.sha256}, {"mode", file.mode}});
    const nlohmann::json document = {{"format", manifest.format},
                                     {"product_code", manifest.product_code},
                                     {"upgrade_code", manifest.upgrade_code},
                                     {"version", manifest.version},
                                     {"files", files}};
    // dump throws when a string isn't valid UTF-8, so the paths must be. Members come out sorted
    // by name, not in the order written above.
    return document.dump(2) + "\n";
}

}  // namespace zephrakon::platform
