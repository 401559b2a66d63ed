#include "core/archives/zip_open.h"

#include "core/encodings/text_paths.h"

namespace zephrakon::core {
namespace {

constexpr std::uint32_t UnixFileTypeMask = 0xF0000000;
constexpr std::uint32_t UnixSymbolicLink = 0xA0000000;
constexpr std::uint32_t UnixAnyExecute = 0111 << 16;

}  // namespace

Result<platform::ZipFile> open_zip_for_reading(const std::filesystem::path& archive)
{
    platform::ZipOpenFailure failure;
    std::string library_error;
    auto reader = platform::ZipFile::open(archive, failure, library_error);
    if (reader)
        return std::move(*reader);
    if (failure == platform::ZipOpenFailure::refused)
        return failed("the archive can't be opened: " + library_error);
    return failed("can't read " + path_to_utf8(archive) +
                  (failure == platform::ZipOpenFailure::not_a_file ? ": it isn't a regular file" : ""));
}

Result<platform::ZipEntryInfo> read_zip_entry(const platform::ZipFile& reader, std::uint64_t index)
{
    platform::ZipEntryInfo info;
    std::string library_error;
    if (reader.entry_info(index, info, library_error))
        return info;
    return failed("the archive's file list can't be read: " + library_error);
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
