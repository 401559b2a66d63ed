/*
 * Opens a zip and reads its entries, wording each refusal for the user, and answers questions
 * about an entry's Unix mode. The mode functions work on the ZipEntryInfo that read_zip_entry
 * gives and look at the upper 16 bits of external_attributes, where Unix zip tools keep the file's
 * type and permissions. Those bits count only when made_on_unix is set.
 */
#include "core/archives/zip_open.h"

#include "core/encodings/text_paths.h"

namespace zephrakon::core {
namespace {

// A link with mode 0120777 has the attributes 0xA1FF0000; the mask leaves 0xA0000000, which is the
// link type.
constexpr std::uint32_t UnixFileTypeMask = 0xF0000000;
constexpr std::uint32_t UnixSymbolicLink = 0xA0000000;
constexpr std::uint32_t UnixAnyExecute = 0111 << 16;

}  // namespace

base::Result<platform::ZipFile> open_zip_for_reading(const std::filesystem::path& archive)
{
    auto reader = platform::ZipFile::open(archive);
    if (reader)
        return std::move(*reader);
    const std::error_code cause = reader.refusal().cause;
    if (!cause)
        return base::failed("the archive can't be opened: " + reader.error());
    return base::failed("can't read " + path_to_utf8(archive) +
                        (cause == std::errc::not_supported ? ": it isn't a regular file" : ""));
}

base::Result<platform::ZipEntryInfo> read_zip_entry(const platform::ZipFile& reader, std::uint64_t index)
{
    auto info = reader.entry_info(index);
    if (!info)
        return base::failed("the archive's file list can't be read: " + info.error());
    return info;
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
