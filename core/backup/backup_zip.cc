#include "core/backup/backup_zip.h"

#include <span>

#include "core/archives/zip_writer.h"

namespace zephrakon::core {

bool write_backup_zip(const std::filesystem::path& zip, const std::vector<FileEntry>& files, const BackupInfo& info,
                      const std::optional<std::filesystem::path>& dump,
                      const std::function<bool(std::uint64_t)>& progress, bool& cancelled, std::string& error)
{
    cancelled = false;
    ZipWriter writer;
    if (!writer.start(zip, error))
        return false;
    for (const FileEntry& file : files)
        if (!writer.add_file(file.name, file.path, error))
            return false;
    if (dump && !writer.add_file(info.database_file, *dump, error))
        return false;
    const std::string manifest = backup_manifest_text(info);
    if (!writer.add_bytes(std::string(kManifestName),
                          std::span(reinterpret_cast<const std::uint8_t*>(manifest.data()), manifest.size()), error))
        return false;
    // The library reads every file while it finishes, so that is where the files are counted and
    // where a stop is heard; the dump and the manifest come last and aren't counted.
    const auto count = static_cast<double>(files.size());
    const auto members = static_cast<double>(files.size() + (dump ? 2 : 1));
    std::function<bool(double)> on_progress;
    if (progress)
        on_progress = [&](double done) {
            const double written = done * members;
            const auto files_done = static_cast<std::uint64_t>(written < count ? written : count);
            if (progress(files_done))
                return true;
            cancelled = true;
            return false;
        };
    if (!writer.finish(error, on_progress)) {
        if (cancelled)
            error = "cancelled";
        return false;
    }
    return true;
}

}  // namespace zephrakon::core
