#include "platform/installer/package_manifest.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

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

std::optional<std::string> text_member(const nlohmann::json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

std::optional<std::uint64_t> number_member(const nlohmann::json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_unsigned())
        return std::nullopt;
    return found->get<std::uint64_t>();
}

std::optional<PackageFile> parse_file(const nlohmann::json& item, std::string& error)
{
    PackageFile file;
    const auto path = item.is_object() ? text_member(item, "path") : std::nullopt;
    if (!path || !is_package_path(*path)) {
        error = "a file has no usable path";
        return std::nullopt;
    }
    file.path = *path;
    const auto size = number_member(item, "size");
    const auto digest = text_member(item, "sha256");
    const auto mode = number_member(item, "mode");
    if (!size || !digest || !is_digest(*digest) || !mode || *mode > 0777) {
        error = "the file " + file.path + " has no usable size, sha256 or mode";
        return std::nullopt;
    }
    file.size = *size;
    file.sha256 = *digest;
    file.mode = static_cast<unsigned>(*mode);
    return file;
}

// A file that is also another file's folder could never be unpacked: refuse it with the doubles.
bool paths_are_distinct(const std::vector<PackageFile>& files, std::string& error)
{
    std::set<std::string> paths;
    for (const PackageFile& file : files) {
        if (!paths.insert(file.path).second) {
            error = "the file " + file.path + " is listed twice";
            return false;
        }
    }
    for (const PackageFile& file : files) {
        const std::string folder = file.path + "/";
        const auto next = paths.lower_bound(folder);
        if (next != paths.end() && next->starts_with(folder)) {
            error = "the file " + file.path + " is also a folder";
            return false;
        }
    }
    return true;
}

bool parse_header(const nlohmann::json& document, PackageManifest& manifest, std::string& error)
{
    const auto format = number_member(document, "format");
    if (!format || *format != static_cast<std::uint64_t>(PackageFormat)) {
        error = "the package's format isn't 1";
        return false;
    }
    const auto product = text_member(document, "product_code");
    const auto upgrade = text_member(document, "upgrade_code");
    const auto version = text_member(document, "version");
    if (!product || !is_product_code(*product) || !upgrade || !is_product_code(*upgrade)) {
        error = "the package has no usable product_code or upgrade_code";
        return false;
    }
    if (!version || version->empty()) {
        error = "the package has no version";
        return false;
    }
    manifest.product_code = *product;
    manifest.upgrade_code = *upgrade;
    manifest.version = *version;
    return true;
}

}  // namespace

std::uint64_t PackageManifest::total_size() const
{
    std::uint64_t sum = 0;
    for (const PackageFile& file : files)
        sum += file.size;
    return sum;
}

const PackageFile* PackageManifest::find(std::string_view path) const
{
    const auto found =
        std::find_if(files.begin(), files.end(), [&](const PackageFile& file) { return file.path == path; });
    return found == files.end() ? nullptr : &*found;
}

bool is_product_code(std::string_view text)
{
    if (text.size() != 38 || text.front() != '{' || text.back() != '}')
        return false;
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
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view element = path.substr(start, end - start);
        if (element.empty() || element == "." || element == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::optional<PackageManifest> parse_package_manifest(std::string_view text, std::string& error)
{
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        error = "the package's manifest isn't a JSON object";
        return std::nullopt;
    }
    PackageManifest manifest;
    if (!parse_header(document, manifest, error))
        return std::nullopt;
    const auto files = document.find("files");
    if (files == document.end() || !files->is_array()) {
        error = "the package lists no files";
        return std::nullopt;
    }
    for (const nlohmann::json& item : *files) {
        auto file = parse_file(item, error);
        if (!file)
            return std::nullopt;
        manifest.files.push_back(std::move(*file));
    }
    if (!paths_are_distinct(manifest.files, error))
        return std::nullopt;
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
    return document.dump(2) + "\n";
}

}  // namespace zephrakon::platform
