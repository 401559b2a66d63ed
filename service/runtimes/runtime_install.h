#pragma once

#include <filesystem>
#include <string>

#include "service/runtimes/runtime_list.h"

// How a checked download becomes an installed runtime: built in
// <runtimes>/<name>/.staging-<folder name>-<random>, its marker written last, then renamed into
// <runtimes>/<name>/<folder name> in one step, so an install is either complete or absent. Plain
// functions over paths without state; the runtime service runs installs one at a time.
namespace zephrakon::service {

struct InstallResult {
    bool ok = false;
    bool already_installed = false;  // nothing was done: this entry is installed
    std::string error;               // the reason when not ok
    std::filesystem::path folder;    // the install when ok
};

// The install folder's name: the version as the list has it, with "-<variant>" for a variant other
// than "" and "nts"; empty when the name, version or variant can't make a safe folder name.
[[nodiscard]] std::string runtime_folder_name(const RuntimeFile& entry);

// Whether exactly this entry is installed: its folder holds a marker of its name whose version and
// platform equal the entry's.
[[nodiscard]] bool find_installed_runtime(const std::filesystem::path& runtimes, const RuntimeFile& entry);

// The file name a plain-file entry ("file" archives) is installed under: the last part of its first
// address without query or fragment when that is a safe ASCII name not starting with '.', else
// "<name>.bin".
[[nodiscard]] std::string download_file_name(const RuntimeFile& entry);

// Makes the install of `archive`, a download already checked by size and SHA-256. A folder at the
// final name that isn't this entry's install is moved aside and deleted. After a failure the
// staging folder stays for the next start of the service to delete.
[[nodiscard]] InstallResult install_runtime(const RuntimeFile& entry, const std::filesystem::path& archive,
                                            const std::filesystem::path& runtimes);

// Two random 32-bit numbers in decimal, one after the other.
[[nodiscard]] std::string random_suffix();

// The time now, UTC, as YYYY-MM-DDTHH:MM:SSZ.
[[nodiscard]] std::string now_iso_time();

}  // namespace zephrakon::service
