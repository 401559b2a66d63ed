#include "core/archives/zip_open.h"

#include "core/encodings/text_paths.h"

namespace zephrakon::core {
namespace {

constexpr std::uint32_t UnixFileTypeMask = 0xF0000000;
constexpr std::uint32_t UnixSymbolicLink = 0xA0000000;
constexpr std::uint32_t UnixAnyExecute = 0111 << 16;

}  // namespace

std::optional<platform::ZipFile> open_zip_for_reading(const std::filesystem::path& archive, std::string& error)
{
    platform::ZipOpenFailure failure;
    std::string library_error;
    auto reader = platform::ZipFile::open(archive, failure, library_error);
    if (!reader && failure == platform::ZipOpenFailure::refused)
        error = "the archive can't be opened: " + library_error;
    else if (!reader)
        error = "can't read " + path_to_utf8(archive) +
            (failure == platform::ZipOpenFailure::not_a_file ? ": it isn't a regular file" : "");
    return reader;
}

bool read_zip_entry(const platform::ZipFile& reader, std::uint64_t index, platform::ZipEntryInfo& info,
                    std::string& error)
{
    std::string library_error;
    if (reader.entry_info(index, info, library_error))
        return true;
    error = "the archive's file list can't be read: " + library_error;
    return false;
}

bool is_zip_symbolic_link(const platform::ZipEntryInfo& info)
{
    return info.made_on_unix && (info.external_attributes & UnixFileTypeMask) == UnixSymbolicLink;
}

bool is_zip_executable(const platform::ZipEntryInfo& info)
{
    return info.made_on_unix && (info.external_attributes & UnixAnyExecute) != 0;
}

unsigned zip_unix_mode(const platform::ZipEntryInfo& info)
{
    return info.made_on_unix ? (info.external_attributes >> 16) & 0777 : 0;
}

}  // namespace zephrakon::core
