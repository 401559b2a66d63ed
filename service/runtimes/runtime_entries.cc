/*
 * Checks the JSON entries of the runtime list and copies them into plain structs, then answers
 * look-ups over the accepted ones. Both parsers go through the members in a fixed order with
 * shared helpers for size, digest and addresses, and stop at the first that fails, returning a
 * phrase meant to follow the entry's name in a message. The installer has stricter rules for its
 * version and addresses and a looser one for its platform, and can be recast as an ordinary file
 * entry so that the same download code serves it.
 */
#include "service/runtimes/runtime_entries.h"

#include <algorithm>
#include <cstdint>

#include "base/encodings/json_members.h"
#include "core/encodings/base64_hex.h"
#include "core/numbers/version.h"
#include "core/protocol/keys.h"
#include "service/runtimes/app_package.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;

// 4 GiB, itself still allowed.
constexpr std::uint64_t MaxFileSize = 4'294'967'296;
constexpr std::size_t MaxUrls = 8;

// Takes a pointer so that a look-up's result can be passed straight in: null fails like an empty
// text. Upper-case letters, dots and slashes are refused.
bool is_tag(const std::string* text, bool allow_underscore)
{
    if (text == nullptr || text->empty() || text->size() > 32)
        return false;
    return std::all_of(text->begin(), text->end(), [&](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || (allow_underscore && c == '_');
    });
}

// A size of 0 is refused like a missing one, so an accepted entry promises at least one byte.
std::optional<std::uint64_t> size_member(const nlohmann::json& object)
{
    const auto size = base::uint64_member(object, keys::Size);
    if (size && *size >= 1 && *size <= MaxFileSize)
        return size;
    return std::nullopt;
}

// `digest` is written only once the text has passed, so a failure leaves it as it was.
bool sha256_member(const nlohmann::json& object, std::array<std::uint8_t, 32>& digest)
{
    const std::string* text = base::text_member(object, keys::Sha256);
    if (text == nullptr || text->size() != 64)
        return false;
    const auto bytes = hex_decode(*text);
    if (!bytes || bytes->size() != digest.size())
        return false;
    std::copy(bytes->begin(), bytes->end(), digest.begin());
    return true;
}

// `missing` also covers an empty list and one that is too long: nine addresses are reported as no
// download URLs.
enum class UrlCheck { ok, missing, not_plain };

// Appends to `urls` without clearing it, so it must come in empty. One bad address refuses the
// whole list, though those before it have already been added.
UrlCheck urls_member(const nlohmann::json& object, std::vector<std::string>& urls, bool installer)
{
    const nlohmann::json* found = base::array_member(object, keys::Urls);
    if (found == nullptr || found->empty() || found->size() > MaxUrls)
        return UrlCheck::missing;
    for (const auto& element : *found) {
        if (!element.is_string())
            return UrlCheck::not_plain;
        const auto& url = element.get_ref<const std::string&>();
        if (!is_plain_https_url(url))
            return UrlCheck::not_plain;
        if (installer && !url.ends_with(AppPackageExtension))
            return UrlCheck::not_plain;
        urls.push_back(url);
    }
    return UrlCheck::ok;
}

}  // namespace

// `entry` isn't reset here, so pass a fresh one: an absent variant leaves the old text and the
// addresses are appended. After a failure it holds the members that passed before it and mustn't
// be used.
std::optional<std::string> parse_runtime_entry(const nlohmann::json& value, RuntimeFile& entry)
{
    if (!value.is_object())
        return "is not an object";
    const std::string* name = base::text_member(value, keys::Name);
    if (!is_tag(name, false))
        return "has no valid name";
    entry.name = *name;
    const std::string* version = base::text_member(value, keys::Version);
    if (version == nullptr || !parse_version(*version))
        return "has no valid version";
    entry.version = *version;
    const std::string* platform = base::text_member(value, keys::Platform);
    if (!is_tag(platform, false))
        return "has no valid platform";
    entry.platform = *platform;
    // Absence is tested apart from validity: a variant that is there but empty or malformed
    // refuses the entry instead of passing for none.
    if (value.contains(keys::Variant)) {
        const std::string* variant = base::text_member(value, keys::Variant);
        if (!is_tag(variant, false))
            return "has an invalid variant";
        entry.variant = *variant;
    }
    const std::string* archive = base::text_member(value, keys::Archive);
    if (archive == nullptr || (*archive != "zip" && *archive != "tar.gz" && *archive != "tar.xz" && *archive != "file"))
        return "has no valid archive type";
    entry.archive = *archive;
    const auto size = size_member(value);
    if (!size)
        return "has no valid size";
    entry.size = *size;
    if (!sha256_member(value, entry.sha256))
        return "has no valid sha256";
    const std::string* license = base::text_member(value, keys::License);
    if (license == nullptr || license->empty() || license->size() > 64)
        return "has no licence";
    entry.license = *license;
    switch (urls_member(value, entry.urls, false)) {
    case UrlCheck::missing:
        return "has no download URLs";
    case UrlCheck::not_plain:
        return "has a URL that isn't plain https";
    case UrlCheck::ok:
        break;
    }
    return std::nullopt;
}

std::optional<std::string> parse_app_entry(const nlohmann::json& value, AppRelease& release)
{
    release = AppRelease{};
    if (!value.is_object())
        return "is not an object";
    const std::string* version = base::text_member(value, keys::Version);
    const auto parsed = version != nullptr ? parse_version(*version) : std::nullopt;
    // Three parts are required, so "1.2" fails. The text must also equal its own reformatting,
    // which leaves one spelling per version and lets later code compare versions as text.
    if (!parsed || parsed->parts.size() != 3 || format_version(*parsed) != *version)
        return "has no valid version";
    release.version = *version;
    const std::string* platform = base::text_member(value, keys::Platform);
    // Underscores pass here but not in runtime entries: "linux-x86_64" is a valid platform for the
    // installer only.
    if (!is_tag(platform, true))
        return "has no valid platform";
    release.platform = *platform;
    const auto size = size_member(value);
    if (!size)
        return "has no valid size";
    release.size = *size;
    if (!sha256_member(value, release.sha256))
        return "has no valid sha256";
    switch (urls_member(value, release.urls, true)) {
    case UrlCheck::missing:
        return "has no download URLs";
    case UrlCheck::not_plain:
        return "has a URL that isn't a plain https address of a " + std::string(AppPackageExtension);
    case UrlCheck::ok:
        break;
    }
    // Optional, but once present it must be valid; a bad notes address refuses the whole release.
    if (value.contains(keys::NotesUrl)) {
        const std::string* notes = base::text_member(value, keys::NotesUrl);
        if (notes == nullptr || !is_plain_https_url(*notes))
            return "has a notes_url that isn't plain https";
        release.notes_url = *notes;
    }
    return std::nullopt;
}

std::vector<RuntimeFile> find_runtime_entries(const Manifest& manifest, std::string_view name,
                                              std::string_view platform)
{
    // Each version is parsed once and kept beside a copy of its entry, so the sort needn't parse
    // again and the moves below leave the manifest untouched.
    std::vector<std::pair<Version, RuntimeFile>> found;
    for (const RuntimeFile& entry : manifest.runtimes) {
        if (entry.name == name && entry.platform == platform)
            found.emplace_back(parse_version(entry.version).value_or(Version{}), entry);
    }
    // The comparison is strict, as sorting requires: equal versions give false both ways, and the
    // stable sort then keeps their list order.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return compare_versions(a.first, b.first) > 0; });
    std::vector<RuntimeFile> entries;
    entries.reserve(found.size());
    for (auto& [version, entry] : found)
        entries.push_back(std::move(entry));
    return entries;
}

// The variant stays empty, and the size, digest and address order carry over, so the download is
// held to what the release promises.
RuntimeFile app_release_file(const AppRelease& release)
{
    RuntimeFile file;
    file.name = "zephrakon";
    file.version = release.version;
    file.platform = release.platform;
    file.archive = "file";
    file.size = release.size;
    file.sha256 = release.sha256;
    file.license = "Zephrakon";
    file.urls = release.urls;
    return file;
}

}  // namespace zephrakon::service
