/*
 * Unpacks a zip into a folder that doesn't exist yet, in passes that put the checks of the whole
 * archive before the first write. Each entry's information is checked and turned into a plan,
 * which is then stripped of a shared top folder, filtered by the skip list, searched for duplicate
 * files and weighed against the free space. After that the destination is made and the remaining
 * entries are written in archive order. The ZipResult counts files as they finish, so a failure or
 * a cancel midway still tells how many were written.
 */
#include <set>
#include <string>
#include <vector>

#include "core/archives/archive_names.h"
#include "core/archives/unpack_steps.h"
#include "core/archives/zip_archive.h"
#include "core/archives/zip_open.h"
#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"

namespace zephrakon::core {
namespace {

constexpr std::uint64_t MegaByte = 1048576;

struct PlannedEntry {
    // The entry's place in the archive, not in the plan, so extract finds the right data after
    // other entries were skipped.
    std::uint64_t index = 0;
    std::vector<std::string> parts;
    bool is_folder = false;
    std::uint64_t size = 0;
    unsigned mode = 0644;  // the permission bits the file gets
};

std::string join_parts(const std::vector<std::string>& parts)
{
    std::string joined;
    for (const auto& part : parts) {
        if (!joined.empty())
            joined += '/';
        joined += part;
    }
    return joined;
}

// The first pass: every entry's information, checked, with nothing written.
base::Result<std::vector<PlannedEntry>> plan_entries(const platform::ZipFile& reader, const ZipLimits& limits,
                                                     const ZipOptions& options)
{
    std::uint64_t count = reader.entry_count();
    if (count > limits.max_files)
        return base::failed("the archive has too many files");
    std::vector<PlannedEntry> planned;
    std::uint64_t sum = 0;
    for (std::uint64_t index = 0; index < count; ++index) {
        ZEPH_TRY(auto read, read_zip_entry(reader, index));
        const platform::ZipEntryInfo& info = read;
        if (info.encrypted_or_unsupported)
            return base::failed("the archive has an encrypted or unsupported entry: " + info.name);
        if (is_zip_symbolic_link(info))
            return base::failed("the archive has a symbolic link, which isn't allowed: " + info.name);
        auto parts = split_archive_name(info.name, options.allow_unicode_names);
        if (!parts)
            return base::failed("the archive has an unsafe file name: " + info.name);
        if (!info.is_folder) {
            // sum never passes max_bytes, so the subtraction can't wrap, whereas sum + info.size
            // could for a huge recorded size. With a limit of 100 and a sum of 60, a size of 40
            // passes and 41 is refused.
            if (info.size > limits.max_bytes - sum)
                return base::failed("the archive unpacks to more than Zephrakon allows");
            sum += info.size;
        }
        const unsigned recorded = zip_unix_mode(info);
        const unsigned mode = options.keep_modes && recorded != 0 ? recorded : unpack_mode(is_zip_executable(info));
        planned.push_back({index, std::move(*parts), info.is_folder, info.size, mode});
    }
    return planned;
}

// Drops the first part of every path when all entries share it, else changes nothing. The first
// loop ends before the second starts, so a mismatch can't leave half the paths stripped. app/ and
// app/a.txt become an empty path and a.txt; a plain file at the top level stops the stripping,
// since it would be left without a name.
void strip_common_top_folder(std::vector<PlannedEntry>& planned)
{
    if (planned.empty() || planned.front().parts.empty())
        return;
    const std::string top = planned.front().parts.front();
    for (const auto& entry : planned) {
        if (entry.parts.empty() || entry.parts.front() != top)
            return;
        if (!entry.is_folder && entry.parts.size() < 2)
            return;
    }
    for (auto& entry : planned)
        entry.parts.erase(entry.parts.begin());
}

std::string needed_message(std::uint64_t needed, std::uint64_t free)
{
    // Rounded up, while the free space is rounded down, so the two figures can't read the same
    // when space is short: 1048577 bytes needed and 1048576 free show as 2 MB and 1 MB.
    std::uint64_t needed_units = needed / MegaByte + (needed % MegaByte != 0 ? 1 : 0);
    return "there isn't enough free space on the drive: it needs " + std::to_string(needed_units) + " MB and has " +
        std::to_string(free / MegaByte) + " MB";
}

// Writes one planned file, counted in `result`.
base::Result<void> write_file_entry(const platform::ZipFile& reader, const PlannedEntry& entry,
                                    const std::filesystem::path& target, ZipResult& result)
{
    ZEPH_TRY(auto file, create_unpack_file(target, entry.mode));
    std::uint64_t count = 0;
    bool oversize = false;
    bool stream_failed = false;
    auto outcome = reader.extract(entry.index, [&](std::span<const std::uint8_t> chunk) {
        // count is at most entry.size, so this can't wrap. Checking before the write keeps bytes
        // past the recorded size out of the file, so the limit tested in plan_entries holds for
        // the real data too.
        if (chunk.size() > entry.size - count) {
            oversize = true;
            return false;
        }
        if (!file.write(chunk)) {
            stream_failed = true;
            return false;
        }
        count += chunk.size();
        return true;
    });
    if (!file.close())
        stream_failed = true;
    std::string shown = path_to_utf8(target);
    if (oversize)
        return base::failed("an entry unpacks to more than its header says: " + shown);
    if (!outcome)
        return base::failed("can't unpack " + shown + ": " + outcome.error());
    if (stream_failed || count != entry.size)
        return base::failed("can't unpack " + shown + ": write failed (is the disk full?)");
    result.files += 1;
    result.bytes += count;
    return base::succeeded();
}

}  // namespace

ZipResult unpack_zip(const std::filesystem::path& archive, const std::filesystem::path& dest, const ZipLimits& limits,
                     const ZipOptions& options)
{
    if (unpack_destination_exists(dest))
        return unpack_failure(path_to_utf8(dest) + " already exists");

    auto reader = open_zip_for_reading(archive);
    if (!reader)
        return unpack_failure(reader.error());
    auto planned = plan_entries(*reader, limits, options);
    if (!planned)
        return unpack_failure(planned.error());
    if (options.strip_top_folder)
        strip_common_top_folder(*planned);

    // Comes after the stripping, so skip names are compared with the paths as they would land in
    // dest, in full and with case. Folders are never skipped.
    std::vector<PlannedEntry> remaining;
    for (auto& entry : *planned) {
        bool skipped = false;
        if (!entry.is_folder) {
            std::string joined = join_parts(entry.parts);
            for (const auto& name : options.skip)
                skipped = skipped || joined == name;
        }
        if (!skipped)
            remaining.push_back(std::move(entry));
    }

    // Letters are folded because Readme.txt and README.TXT would be one file on a drive that
    // ignores case.
    std::set<std::string> seen;
    std::uint64_t files_in_all = 0;
    std::uint64_t needed = 0;
    for (const auto& entry : remaining) {
        if (entry.is_folder)
            continue;
        std::string joined = join_parts(entry.parts);
        if (!seen.insert(fold_ascii_letters(joined)).second)
            return unpack_failure("the archive has the same file twice: " + joined);
        files_in_all += 1;
        needed += entry.size;
    }

    // dest doesn't exist yet, so its parent is measured. The need is raised by a tenth, so 50 MB
    // of files asks for 55 MB; when no figure comes back, the check is passed over.
    if (options.free_space) {
        auto free = options.free_space(dest.parent_path());
        std::uint64_t wanted = needed + needed / 10;
        if (free && *free < wanted) {
            ZipResult result = unpack_failure(needed_message(wanted, *free));
            result.no_space = true;
            return result;
        }
    }

    ZipResult result;
    std::error_code code;
    std::filesystem::create_directories(dest, code);
    if (code)
        return unpack_failure("can't create " + path_to_utf8(dest) + ": " + system_error_text(code));
    for (const auto& entry : remaining) {
        // The stripped top folder has no parts left and would name dest itself, which exists by
        // now.
        if (entry.parts.empty())
            continue;
        std::filesystem::path target = dest;
        for (const auto& part : entry.parts)
            target /= utf8_to_path(part);
        auto written =
            entry.is_folder ? create_unpack_folder(target) : write_file_entry(*reader, entry, target, result);
        if (!written) {
            result.error = written.error();
            return result;
        }
        if (entry.is_folder)
            continue;
        if (options.progress && !options.progress(result.files, files_in_all)) {
            result.cancelled = true;
            result.error = "cancelled";
            return result;
        }
    }
    finish_unpack(result);
    return result;
}

}  // namespace zephrakon::core
