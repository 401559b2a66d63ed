/*
 * Finds installs by walking two folder levels and reading a marker file in each install folder.
 * runtime_folders collects the candidates without opening a marker; installed_in passes each one
 * to a reader, drops those it rejects and sorts the rest. list_installed_runtimes joins the two
 * with read_runtime_marker, while other callers can pass their own reader over the same folders.
 * Nothing is cached here, so each listing reflects the disk at that moment.
 */
#include "core/runtimes/installed_runtimes.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "base/encodings/json_members.h"
#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/numbers/version.h"
#include "core/protocol/keys.h"
#include "core/protocol/runtime_marker_file.h"

namespace zephrakon::core {
namespace {

using namespace protocol;

constexpr std::size_t MarkerLimit = 16'384;

// A member as text: missing gives empty when optional; a member of another type fails.
bool copy_text_member(const nlohmann::json& object, std::string_view key, bool required, std::string& out)
{
    // A null pointer means either a missing member or one of another type; contains() tells them
    // apart, so an optional member that is present but not text still fails the marker.
    const std::string* text = base::text_member(object, key);
    if (text == nullptr)
        return !required && !object.contains(key);
    out = *text;
    return true;
}

// Reads the schema number leniently: missing gives 0, true gives 1, and 1.9 is cut to 1, while
// text or null gives nothing. The caller accepts only 1, so a marker without a schema is rejected.
std::optional<long long> schema_of(const nlohmann::json& object)
{
    const auto* it = base::member(object, keys::Schema);
    if (it == nullptr)
        return 0;
    if (it->is_boolean())
        return it->get<bool>() ? 1 : 0;
    if (it->is_number_integer())
        return it->get<long long>();
    if (it->is_number_float())
        return static_cast<long long>(std::trunc(it->get<double>()));
    return std::nullopt;
}

// The safe-named real folders directly in `folder`, as (name, path).
std::vector<std::pair<std::string, std::filesystem::path>> safe_subfolders(const std::filesystem::path& folder)
{
    std::vector<std::pair<std::string, std::filesystem::path>> found;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    // A failed open or increment ends the loop instead of throwing, and the folders found so far
    // are still returned.
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::string name = entries->path().filename().native();
        std::error_code type_error;
        // is_directory follows links, so a link to a folder passes it; the is_symlink test is what
        // keeps links out.
        if (!is_safe_folder_name(name) || !entries->is_directory(type_error) || entries->is_symlink(type_error))
            continue;
        found.emplace_back(name, entries->path());
    }
    return found;
}

}  // namespace

bool is_safe_folder_name(std::string_view name)
{
    // The empty test must come first, as name[0] is read right after it.
    if (name.empty() || name.size() > 64 || name[0] == '-' || name[0] == '.' ||
        name.find("..") != std::string_view::npos)
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'; });
}

std::optional<InstalledRuntime> read_runtime_marker(const std::filesystem::path& folder, std::string_view name)
{
    auto text = read_file_limited(runtime_marker_path(folder), MarkerLimit);
    if (!text)
        return std::nullopt;
    // With exceptions off, malformed JSON gives a discarded value, which is not an object, so the
    // next test covers both bad syntax and a wrong top-level type.
    nlohmann::json marker = nlohmann::json::parse(*text, nullptr, false);
    if (!marker.is_object())
        return std::nullopt;
    auto schema = schema_of(marker);
    if (!schema || *schema != 1)
        return std::nullopt;
    InstalledRuntime runtime;
    if (!copy_text_member(marker, keys::Name, true, runtime.name) ||
        !copy_text_member(marker, keys::Version, true, runtime.version) ||
        !copy_text_member(marker, keys::Platform, true, runtime.platform) ||
        !copy_text_member(marker, keys::Variant, false, runtime.variant) ||
        !copy_text_member(marker, keys::License, false, runtime.license) ||
        !copy_text_member(marker, keys::Sha256, false, runtime.sha256))
        return std::nullopt;
    // Ties the marker to its place: one that says "node" below runtimes/php is rejected, so an
    // install copied under another name is not listed.
    if (runtime.name != name || !parse_version(runtime.version))
        return std::nullopt;
    runtime.folder = folder;
    return runtime;
}

std::filesystem::path runtime_marker_path(const std::filesystem::path& folder)
{
    return folder / RuntimeMarkerFile;
}

RuntimeFolders runtime_folders(const std::filesystem::path& runtimes)
{
    RuntimeFolders folders;
    for (auto& [name, kind_folder] : safe_subfolders(runtimes)) {
        // `name` and `kind_folder` are references into the outer list. The inner walk needs the
        // path, so it has to finish before the path is moved into `kinds`.
        for (auto& [folder_name, install] : safe_subfolders(kind_folder))
            folders.installs.emplace_back(name, std::move(install));
        folders.kinds.push_back(std::move(kind_folder));
    }
    return folders;
}

std::vector<InstalledRuntime> installed_in(const RuntimeFolders& folders, const RuntimeMarkerReader& read)
{
    std::vector<InstalledRuntime> installed;
    for (const auto& [name, install] : folders.installs) {
        if (auto runtime = read(install, name))
            installed.push_back(std::move(*runtime));
    }
    // Directory iteration has no fixed order, so without the sort the listing could differ from
    // one call to the next.
    std::sort(installed.begin(), installed.end(), installed_runtime_before);
    return installed;
}

std::vector<InstalledRuntime> list_installed_runtimes(const std::filesystem::path& runtimes)
{
    return installed_in(runtime_folders(runtimes), read_runtime_marker);
}

bool installed_runtime_before(const InstalledRuntime& a, const InstalledRuntime& b)
{
    if (a.name != b.name)
        return a.name < b.name;
    // A version that doesn't parse ranks as a default Version, which keeps the comparison defined
    // for records that did not come through read_runtime_marker.
    Version version_a = parse_version(a.version).value_or(Version{});
    Version version_b = parse_version(b.version).value_or(Version{});
    // A positive order means `a` is the newer one, and it goes first; variants decide only between
    // equal versions.
    if (int order = compare_versions(version_a, version_b); order != 0)
        return order > 0;
    return a.variant < b.variant;
}

}  // namespace zephrakon::core
