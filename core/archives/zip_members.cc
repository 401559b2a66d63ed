/*
 * Finds one member of a zip by exact name and returns its bytes, its declared size or a stream of
 * its chunks. Each public call opens the archive anew and scans its entries in order, so nothing
 * is kept between calls. The two that extract hold the data to the declared size in both
 * directions: a chunk that would pass it stops the extraction, and a total that falls short fails
 * afterwards.
 */
#include "core/archives/zip_archive.h"
#include "core/archives/zip_open.h"
#include "core/encodings/text_paths.h"

namespace zephrakon::core {
namespace {

// Where a member lies in the archive and how large it says it is.
struct FoundMember {
    platform::ZipFile reader;  // the archive, open
    std::uint64_t index = 0;   // the member's entry
    std::uint64_t size = 0;    // its declared size
};

// The archive open at the first entry named exactly `name`; no member (not a failure) when there
// is none.
base::Result<std::optional<FoundMember>> find_zip_member(const std::filesystem::path& archive, std::string_view name)
{
    ZEPH_TRY(auto reader, open_zip_for_reading(archive));
    std::uint64_t count = reader.entry_count();
    for (std::uint64_t index = 0; index < count; ++index) {
        ZEPH_TRY(auto info, read_zip_entry(reader, index));
        // The first entry with the name decides: if it is a folder, a link or unsupported, the
        // search ends in a refusal and later duplicates aren't tried.
        if (info.name != name)
            continue;
        if (info.is_folder || info.encrypted_or_unsupported || is_zip_symbolic_link(info))
            return base::failed("the archive's " + info.name + " isn't a plain file");
        // The reader moves out along with the index, since the index means something only in the
        // archive it was counted in.
        return std::optional<FoundMember>(FoundMember{std::move(reader), index, info.size});
    }
    return std::optional<FoundMember>();
}

// Why a member's bytes didn't all come: the library's text when it failed, else the mismatch.
std::string library_text(const base::Result<platform::ZipExtractOutcome>& outcome)
{
    // An extraction that ended without an error of its own, such as one that gave 8 of 10 declared
    // bytes, gets the mismatch text below.
    if (!outcome && !outcome.error().empty())
        return outcome.error();
    return "the entry's data doesn't match its size";
}

}  // namespace

base::Result<std::optional<std::string>> read_zip_member(const std::filesystem::path& archive, std::string_view name,
                                                         std::uint64_t max_bytes)
{
    ZEPH_TRY(auto found, find_zip_member(archive, name));
    if (!found)
        return std::optional<std::string>();
    const FoundMember& member = *found;
    std::string shown(name);
    // Must come before the reserve below, which allocates by the size the archive declares.
    if (member.size > max_bytes)
        return base::failed("the archive's " + shown + " is larger than Zephrakon reads");
    std::string bytes;
    bytes.reserve(member.size);
    auto outcome = member.reader.extract(member.index, [&](std::span<const std::uint8_t> chunk) {
        // bytes.size() never passes member.size, so the subtraction can't wrap. With 10 declared
        // and 8 held, a chunk of 3 exceeds the 2 left and is refused whole.
        if (chunk.size() > member.size - bytes.size())
            return false;
        bytes.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
        return true;
    });
    // The last test catches data that ends early, which the chunk check can't see.
    if (!outcome || *outcome != platform::ZipExtractOutcome::done || bytes.size() != member.size)
        return base::failed("the archive's " + shown + " can't be read: " + library_text(outcome));
    return std::optional<std::string>(std::move(bytes));
}

base::Result<std::optional<std::uint64_t>> zip_member_size(const std::filesystem::path& archive, std::string_view name)
{
    ZEPH_TRY(auto found, find_zip_member(archive, name));
    if (!found)
        return std::optional<std::uint64_t>();
    // Taken from the entry's listing; no data is extracted to confirm it.
    return std::optional<std::uint64_t>(found->size);
}

base::Result<void> unpack_zip_member(const std::filesystem::path& archive, std::string_view name,
                                     const std::function<base::Result<void>(std::string_view)>& sink,
                                     std::uint64_t* size)
{
    ZEPH_TRY(auto found, find_zip_member(archive, name));
    std::string shown(name);
    if (!found)
        return base::failed("the archive has no " + shown);
    const FoundMember& member = *found;
    if (size != nullptr)
        *size = member.size;
    std::uint64_t handed = 0;
    // The extract callback can answer only true or false, so the sink's refusal is kept here until
    // extract returns.
    std::optional<base::Refusal> stopped;
    auto outcome = member.reader.extract(member.index, [&](std::span<const std::uint8_t> chunk) {
        // Checked before the sink sees the chunk, so it never receives more than the declared
        // size. Chunks handed over earlier aren't taken back when a later one fails.
        if (chunk.size() > member.size - handed)
            return false;
        auto taken = sink({reinterpret_cast<const char*>(chunk.data()), chunk.size()});
        if (!taken) {
            stopped = std::move(taken).refusal();
            return false;
        }
        // Counts only chunks the sink accepted.
        handed += chunk.size();
        return true;
    });
    if (outcome && *outcome == platform::ZipExtractOutcome::done && handed == member.size)
        return base::succeeded();
    // Comes before the general failure, because a refusing sink also makes the extraction end
    // early and would otherwise be reported as bad archive data.
    if (stopped) {
        if (stopped->message.empty())
            stopped->message = "stopped";
        return std::move(*stopped);
    }
    return base::failed("can't unpack " + shown + ": " + library_text(outcome));
}

}  // namespace zephrakon::core
