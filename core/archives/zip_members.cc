#include "core/archives/zip_archive.h"
#include "core/archives/zip_open.h"
#include "core/encodings/text_paths.h"

namespace zephrakon::core {
namespace {

// The first entry named exactly `name`; no answer and no message when there is none.
std::optional<std::uint64_t> find_zip_member(const platform::ZipFile& reader, std::string_view name,
                                             std::uint64_t& size, std::string& error)
{
    std::uint64_t count = reader.entry_count();
    for (std::uint64_t index = 0; index < count; ++index) {
        platform::ZipEntryInfo info;
        if (!read_zip_entry(reader, index, info, error))
            return std::nullopt;
        if (info.name != name)
            continue;
        bool link = is_zip_symbolic_link(info);
        if (info.is_folder || info.encrypted_or_unsupported || link) {
            error = "the archive's " + info.name + " isn't a plain file";
            return std::nullopt;
        }
        size = info.size;
        return index;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> read_zip_member(const std::filesystem::path& archive, std::string_view name,
                                           std::uint64_t max_bytes, std::string& error)
{
    error.clear();
    auto reader = open_zip_for_reading(archive, error);
    if (!reader)
        return std::nullopt;
    std::uint64_t size = 0;
    auto index = find_zip_member(*reader, name, size, error);
    if (!index)
        return std::nullopt;
    std::string shown(name);
    if (size > max_bytes) {
        error = "the archive's " + shown + " is larger than Zephrakon reads";
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(size);
    std::string library_error;
    auto outcome = reader->extract(
        *index,
        [&](std::span<const std::uint8_t> chunk) {
            if (chunk.size() > size - bytes.size())
                return false;
            bytes.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
            return true;
        },
        library_error);
    if (outcome != platform::ZipExtractOutcome::done || bytes.size() != size) {
        if (library_error.empty())
            library_error = "the entry's data doesn't match its size";
        error = "the archive's " + shown + " can't be read: " + library_error;
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::uint64_t> zip_member_size(const std::filesystem::path& archive, std::string_view name,
                                             std::string& error)
{
    error.clear();
    auto reader = open_zip_for_reading(archive, error);
    if (!reader)
        return std::nullopt;
    std::uint64_t size = 0;
    if (!find_zip_member(*reader, name, size, error))
        return std::nullopt;
    return size;
}

bool unpack_zip_member(const std::filesystem::path& archive, std::string_view name,
                       const std::function<bool(std::string_view)>& sink, std::string& error, std::uint64_t* size)
{
    error.clear();
    auto reader = open_zip_for_reading(archive, error);
    if (!reader)
        return false;
    std::uint64_t declared = 0;
    auto index = find_zip_member(*reader, name, declared, error);
    std::string shown(name);
    if (!index) {
        if (error.empty())
            error = "the archive has no " + shown;
        return false;
    }
    if (size != nullptr)
        *size = declared;
    std::uint64_t handed = 0;
    bool stopped = false;
    std::string library_error;
    auto outcome = reader->extract(
        *index,
        [&](std::span<const std::uint8_t> chunk) {
            if (chunk.size() > declared - handed)
                return false;
            if (!sink({reinterpret_cast<const char*>(chunk.data()), chunk.size()})) {
                stopped = true;
                return false;
            }
            handed += chunk.size();
            return true;
        },
        library_error);
    if (outcome == platform::ZipExtractOutcome::done && handed == declared)
        return true;
    if (stopped) {
        if (error.empty())
            error = "stopped";
        return false;
    }
    if (library_error.empty())
        library_error = "the entry's data doesn't match its size";
    error = "can't unpack " + shown + ": " + library_error;
    return false;
}

}  // namespace zephrakon::core
