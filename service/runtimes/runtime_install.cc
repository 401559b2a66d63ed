/*
 * Installs a downloaded archive as the folder <runtimes>/<name>/<version>, with the variant
 * appended where it matters. The content is unpacked into a staging folder next to the final one,
 * a marker file describing the entry is added, and a rename puts the whole in place. The marker is
 * what later look-ups trust: a folder whose marker is absent or disagrees counts as not installed
 * and is replaced by the next install.
 */
#include "service/runtimes/runtime_install.h"

#include <chrono>
#include <system_error>

#include <nlohmann/json.hpp>

#include "core/archives/archive_names.h"
#include "core/archives/tar_gz.h"
#include "core/archives/zip_archive.h"
#include "core/encodings/base64_hex.h"
#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/numbers/version.h"
#include "core/protocol/keys.h"
#include "core/protocol/runtime_marker_file.h"
#include "core/runtimes/installed_runtimes.h"
#include "platform/random/random.h"
#include "service/runtimes/utc_time.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace fs = std::filesystem;
using namespace protocol;

constexpr ZipLimits RuntimeLimits{200'000, 8'589'934'592};

InstallResult failed(std::string error)
{
    InstallResult result;
    result.error = std::move(error);
    return result;
}

// The digest and size recorded are those of the downloaded file, not of the unpacked content.
std::string marker_text(const RuntimeFile& entry)
{
    nlohmann::json marker = {
        {keys::Installed, now_iso_time()},
        {keys::License, entry.license},
        {keys::Name, entry.name},
        {keys::Platform, entry.platform},
        {keys::Schema, 1},
        {keys::Sha256, hex_encode(entry.sha256)},
        {keys::Size, entry.size},
        {keys::Variant, entry.variant},
        {keys::Version, entry.version},
    };
    // Invalid UTF-8 in a member is written as the replacement character; the default handler would
    // throw.
    return marker.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// Fills the staging folder from the archive; the error text when that fails.
std::optional<std::string> unpack_into(const RuntimeFile& entry, const fs::path& archive, const fs::path& staging)
{
    const std::string label = entry.name + " " + entry.version;
    if (entry.archive == "zip" || entry.archive == "tar.gz") {
        ZipResult result;
        if (entry.archive == "zip") {
            ZipOptions options;
            options.strip_top_folder = true;
            result = unpack_zip(archive, staging, RuntimeLimits, options);
        } else {
            result = extract_tar_gz(archive, staging, RuntimeLimits, entry.sha256);
        }
        if (!result.ok)
            return "couldn't unpack " + label + ": " + result.error;
        return std::nullopt;
    }
    if (entry.archive == "file") {
        std::error_code error;
        // Both calls report into the same error code, so the one check below covers a failed
        // folder and a failed copy.
        if (fs::create_directory(staging, error); !error)
            fs::copy_file(archive, staging / download_file_name(entry), fs::copy_options::none, error);
        if (error)
            return "couldn't copy " + label + ": " + system_error_text(error);
        return std::nullopt;
    }
    return "Zephrakon can't unpack " + entry.archive + " archives on this platform yet";
}

}  // namespace

// "8.3.1" with variant "zts" gives "8.3.1-zts"; with "nts" or none it gives "8.3.1", so those two
// share a folder. The name is checked although it isn't in the result, because callers use it as
// the parent folder. An empty result means the entry can't be installed.
std::string runtime_folder_name(const RuntimeFile& entry)
{
    if (!is_safe_folder_name(entry.name) || !parse_version(entry.version))
        return {};
    std::string folder = entry.version;
    if (!entry.variant.empty() && entry.variant != "nts") {
        if (!is_safe_folder_name(entry.variant))
            return {};
        folder += "-" + entry.variant;
    }
    return is_safe_folder_name(folder) ? folder : std::string();
}

bool find_installed_runtime(const fs::path& runtimes, const RuntimeFile& entry)
{
    const std::string folder = runtime_folder_name(entry);
    // Joining an empty name would point at the runtime's parent folder instead of an install.
    if (folder.empty())
        return false;
    auto marker = read_runtime_marker(runtimes / entry.name / folder, entry.name);
    // The variant isn't compared, as the folder name already tells variants apart.
    return marker && marker->version == entry.version && marker->platform == entry.platform;
}

std::string download_file_name(const RuntimeFile& entry)
{
    if (!entry.urls.empty()) {
        std::string_view address = entry.urls.front();
        // The query and fragment go first, since a slash inside them would be taken for the last
        // one: "x/dl/a.zip?p=1/2" gives "a.zip". A name that ends up empty, starts with a dot or
        // is refused as an archive path falls back to the entry's name with ".bin".
        address = address.substr(0, address.find_first_of("?#"));
        if (auto slash = address.rfind('/'); slash != std::string_view::npos)
            address.remove_prefix(slash + 1);
        if (!address.empty() && address.front() != '.' && !archive_name_to_path(address, false).empty())
            return std::string(address);
    }
    return entry.name + ".bin";
}

// Doesn't check the archive against the entry's size and digest itself; download_file does that
// before it reports success.
InstallResult install_runtime(const RuntimeFile& entry, const fs::path& archive, const fs::path& runtimes)
{
    const std::string folder_name = runtime_folder_name(entry);
    if (folder_name.empty())
        return failed("the runtime's name or version can't be used as a folder name");
    const fs::path runtime_folder = runtimes / entry.name;
    const fs::path final_folder = runtime_folder / folder_name;
    if (find_installed_runtime(runtimes, entry)) {
        InstallResult result;
        result.ok = result.already_installed = true;
        result.folder = final_folder;
        return result;
    }

    std::error_code error;
    fs::create_directories(runtime_folder, error);
    if (error)
        return failed("can't create " + path_to_utf8(runtime_folder) + ": " + system_error_text(error));

    // Staging sits in the same parent as the final folder, so the move is a plain rename and not a
    // copy across file systems. The random part keeps two attempts at one version apart.
    const fs::path staging = runtime_folder / (".staging-" + folder_name + "-" + random_suffix());
    if (auto unpack_error = unpack_into(entry, archive, staging))
        return failed(std::move(*unpack_error));

    // The marker must be written before the rename, so that a new install never shows under its
    // final name without one.
    if (auto written = write_text_file(staging / RuntimeMarkerFile, marker_text(entry)); !written)
        return failed(written.error());

    // symlink_status looks at a link itself, so even a dangling link counts as something in the
    // way and is moved aside, not its target.
    if (fs::symlink_status(final_folder, error).type() != fs::file_type::not_found) {
        // A folder without this entry's marker: a broken or foreign install, replaced whole.
        const fs::path aside = runtime_folder / (".removing-" + folder_name + "-" + random_suffix());
        // The old folder is renamed before it is deleted, as a rename can't replace a folder with
        // content. If the deletion then fails, the leftovers lie under another name and the
        // install still goes ahead.
        fs::rename(final_folder, aside, error);
        if (error)
            return failed("can't replace the broken install in " + path_to_utf8(final_folder) + ": " +
                          system_error_text(error));
        std::error_code ignored;
        fs::remove_all(aside, ignored);
    }

    fs::rename(staging, final_folder, error);
    if (error)
        return failed("can't move the install into " + path_to_utf8(final_folder) + ": " + system_error_text(error));
    InstallResult result;
    result.ok = true;
    result.folder = final_folder;
    return result;
}

// Two random 32-bit numbers as decimal digits, which fit in any file name.
std::string random_suffix()
{
    return std::to_string(platform::random_u32()) + std::to_string(platform::random_u32());
}

std::string now_iso_time()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return iso_time(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

}  // namespace zephrakon::service
