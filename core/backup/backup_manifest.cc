/*
 * Turns a BackupInfo into the manifest text of a backup and reads one back, refusing what it can't
 * use. Writing goes through backup_manifest_json, which leaves the seal out, and
 * backup_manifest_text, which adds it. Reading starts at read_backup_info, which takes the
 * manifest out of the zip; parse_backup_manifest then checks the format before the other members
 * and keeps the manifest without its seal in sealed_manifest. made_here uses the computer id and
 * the seal to tell whether a backup belongs to this data folder.
 */
#include "core/backup/backup_manifest.h"

#include "base/encodings/json_members.h"
#include "core/archives/zip_archive.h"
#include "core/backup/backup_seal.h"
#include "core/backup/computer_id.h"
#include "core/backup/display_text.h"
#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/projects/project_names.h"
#include "core/protocol/keys.h"

namespace zephrakon::core {
namespace {

namespace keys = protocol::keys;
using nlohmann::json;

constexpr std::size_t MaxProjectFileBytes = 1048576;
constexpr std::string_view VersionMembers[] = {keys::Php, keys::Node, keys::Python, keys::Database, keys::Web};

// The format number read whole: a number that doesn't fit 64 bits isn't an integer JSON
// value, and nothing is cut to 32 bits, so 2^32 + 1 doesn't pass for 1. Any other integer, 0 and
// negative ones too, is a format this program doesn't know, which only a later one could have
// written.
base::Result<void> check_format(const json& manifest)
{
    // Read wrapped, an unsigned number past the signed range is negative and so no known format.
    const auto format = base::int64_member_wrapped(manifest, keys::Format);
    if (!format)
        return base::failed("its zephrakon-backup.json has no format number");
    if (*format == BackupFormat)
        return base::succeeded();
    // The number is printed from the JSON value, not from format, so one that wrapped to a
    // negative still shows as it was written.
    return base::failed("it was made by a newer Zephrakon (backup format " +
                        base::member(manifest, keys::Format)->dump() + "); update Zephrakon to open it");
}

json read_versions(const json& manifest)
{
    json versions = json::object();
    const json* found = base::object_member(manifest, keys::Versions);
    if (found == nullptr)
        return versions;
    // Values that aren't strings are dropped without an error. Keys come from the archive just as
    // values do, so both go through display_text.
    for (const auto& [key, value] : found->items())
        if (value.is_string())
            versions[display_text(key)] = display_text(value.get<std::string>());
    return versions;
}

std::vector<std::string> read_left_out(const json& manifest)
{
    std::vector<std::string> left_out;
    const json* found = base::array_member(manifest, keys::LeftOut);
    if (found == nullptr)
        return left_out;
    // Unknown names are dropped without an error, so what reaches the list is limited to the
    // folders in RestorableDependencyFolders.
    for (const auto& element : *found)
        if (element.is_string() && is_dependency_folder(element.get<std::string>()))
            left_out.push_back(element.get<std::string>());
    return left_out;
}

base::Result<void> read_database(const json& manifest, BackupInfo& info)
{
    info.database = base::bool_member(manifest, keys::Database).value_or(false);
    if (!info.database)
        return base::succeeded();
    const std::string file = base::text_or_empty(manifest, keys::DatabaseFile);
    if (!file.empty() && file != DatabaseMember)
        return base::failed("its zephrakon-backup.json names a database file Zephrakon doesn't write");
    return base::succeeded();
}

}  // namespace

bool is_dependency_folder(std::string_view name)
{
    for (const DependencyFolder& row : RestorableDependencyFolders)
        if (row.folder == name)
            return true;
    return false;
}

// A missing id, key, seal or members gives false, not an error, and the key is read only once the
// other tests have passed. parse_backup_manifest doesn't fill members, so that is left to its
// caller.
bool BackupInfo::made_here(const std::filesystem::path& data_folder) const
{
    const auto id = read_computer_id(data_folder);
    if (!id || computer.empty() || *id != computer || seal.empty() || !members)
        return false;
    const auto key = read_seal_key(data_folder);
    return key && seal_matches(*key, *this);
}

json backup_manifest_json(const BackupInfo& info)
{
    json manifest = json::object();
    manifest[keys::Computer] = info.computer;
    manifest[keys::Database] = info.database;
    if (info.database)
        manifest[keys::DatabaseFile] = info.database_file;
    manifest[keys::Date] = info.date;
    manifest[keys::Format] = info.format;
    manifest[keys::LeftOut] = info.left_out;
    // Expects made_by without the program name. A BackupInfo from parse_backup_manifest already
    // has it in front, because the text is read back whole.
    manifest[keys::MadeBy] = "Zephrakon " + info.made_by;
    manifest[keys::Name] = info.name;
    // A json value that was never set is null; writing an empty object instead keeps the member's
    // type the same in every manifest.
    manifest[keys::Versions] = info.versions.is_object() ? info.versions : json::object();
    return manifest;
}

std::string backup_manifest_text(const BackupInfo& info)
{
    json manifest = backup_manifest_json(info);
    if (!info.seal.empty())
        manifest[keys::Seal] = info.seal;
    // With replace, bytes that aren't UTF-8 become U+FFFD, where the default handler would throw.
    return manifest.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

base::Result<BackupInfo> parse_backup_manifest(std::string_view text)
{
    const json manifest = json::parse(text, nullptr, false);
    if (manifest.is_discarded() || !manifest.is_object())
        return base::failed("its zephrakon-backup.json can't be read");
    BackupInfo info;
    ZEPH_TRY_VOID(check_format(manifest));
    info.name = base::text_or_empty(manifest, keys::Name);
    info.date = display_text(base::text_or_empty(manifest, keys::Date));
    info.made_by = display_text(base::text_or_empty(manifest, keys::MadeBy));
    info.computer = base::text_or_empty(manifest, keys::Computer);
    info.seal = base::text_or_empty(manifest, keys::Seal);
    info.versions = read_versions(manifest);
    info.left_out = read_left_out(manifest);
    ZEPH_TRY_VOID(read_database(manifest, info));
    // Made from the manifest as read, not from info, so members this code doesn't know and text
    // that display_text would change stay in it. Sorted keys, no spacing and ASCII escapes give
    // the same text for the same content, however the file was laid out.
    json unsealed = manifest;
    unsealed.erase(std::string(keys::Seal));
    info.sealed_manifest = unsealed.dump(-1, ' ', true, json::error_handler_t::replace);
    // The name goes into paths and names later (a copy's name, its folder): it must be a project
    // name before anything else sees it.
    if (info.name.empty() || check_project_name(info.name))
        return base::failed("its zephrakon-backup.json has no project name Zephrakon can use");
    return info;
}

base::Result<BackupInfo> read_backup_info(const std::filesystem::path& zip)
{
    ZEPH_TRY(const auto text, read_zip_member(zip, ManifestName, MaxManifestBytes));
    if (!text)
        return base::failed(path_to_utf8(zip.filename()) +
                            " isn't a Zephrakon backup (it has no zephrakon-backup.json)");
    return parse_backup_manifest(*text);
}

// A missing, unreadable or broken zephrakon.json gives an empty object, not an error.
json backup_versions(const std::filesystem::path& project_folder)
{
    json versions = json::object();
    const auto text = read_file_limited(project_folder / "zephrakon.json", MaxProjectFileBytes);
    if (!text)
        return versions;
    const json project = json::parse(*text, nullptr, false);
    if (project.is_discarded() || !project.is_object())
        return versions;
    for (const auto member : VersionMembers) {
        // An empty optional doesn't equal false, so a missing member adds nothing. Only Php set to
        // false is recorded, as "none"; Node set to false is left out.
        if (const std::string* text = base::text_member(project, member))
            versions[std::string(member)] = *text;
        else if (member == keys::Php && base::bool_member(project, member) == false)
            versions[std::string(member)] = "none";
    }
    return versions;
}

}  // namespace zephrakon::core
