/*
 * Downloads a listed file by trying its addresses in order, each into a fresh ".part" file beside
 * the destination. The body is counted and hashed as it is written, and only a file with the
 * listed size and SHA-256 is moved into place. A fault of one address leads on to the next, while
 * a cancellation or a failure to write the working file ends the download at once. Small files
 * that are wanted in memory go through fetch_small instead, which checks a size limit but no
 * digest.
 */
#include "service/runtimes/file_download.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

#include "core/digest/sha256.h"
#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "platform/fs/files.h"

namespace zephrakon::service {
using namespace core;

namespace {

constexpr std::int64_t BaseLimitSeconds = 120;
constexpr std::uint64_t BytesPerExtraSecond = 16'384;
constexpr std::int64_t MaxLimitSeconds = 86'400;
constexpr std::size_t ReadBlock = 65'536;

enum class SinkStop { none, too_large, write_failed, cancelled };

// A file that isn't there is no error, and a failed removal is ignored, so callers can't rely on
// the path being free afterwards.
void remove_quietly(const std::filesystem::path& path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// Why this address gave no verified file, or empty when it did.
std::string attempt_reason(SinkStop stop, const HttpResponse& response, std::uint64_t received,
                           const RuntimeFile& entry, const Sha256::Digest& digest)
{
    // Tested first, because a transfer cut short by the sink says nothing useful through its
    // status.
    if (stop == SinkStop::too_large)
        return "sent more than the " + std::to_string(entry.size) + " bytes in the list";
    if (response.status == 0)
        return response.error;
    if (response.status == 200 && received < entry.size)
        return "the download stopped after " + std::to_string(received) + " of " + std::to_string(entry.size) +
            " bytes";
    // Here the size is already right: the sink stops anything longer and the test above catches
    // anything shorter.
    if (response.status == 200 && digest != entry.sha256)
        return "the file's SHA-256 doesn't match the signed list";
    if (response.status != 200)
        return "the server answered " + std::to_string(response.status);
    return {};
}

// The destination already holds the entry: a regular file (not a link) of its size and SHA-256.
bool already_in_place(const RuntimeFile& entry, const std::filesystem::path& destination)
{
    std::error_code error;
    // symlink_status doesn't follow links, so a link to a matching file is refused. When the path
    // can't be examined its type isn't regular either.
    if (std::filesystem::symlink_status(destination, error).type() != std::filesystem::file_type::regular)
        return false;
    const auto digest = file_sha256(destination);
    return digest && file_matches(entry, *digest);
}

base::Result<void> make_folder(const std::filesystem::path& folder)
{
    // A destination without a parent, such as "a.zip", has no folder to create and uses the
    // working folder.
    if (folder.empty())
        return base::succeeded();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return base::failed("can't create " + path_to_utf8(folder) + ": " + system_error_text(error));
    return base::succeeded();
}

// Where one download writes: the same for each address it tries.
struct DownloadPlace {
    // Only a reference: the path passed to download_file has to outlive this struct.
    const std::filesystem::path& destination;
    std::filesystem::path folder;   // the destination's; empty for the working folder
    std::filesystem::path working;  // "<destination>.part"
    std::string working_text;       // `working` as messages name it
    std::string label;              // "<name> <version>"
};

// What one address sent into the working file.
struct Attempt {
    HttpResponse response;
    SinkStop stop = SinkStop::none;
    // Never exceeds the entry's size, because a block that would go past it is refused before it
    // is counted.
    std::uint64_t received = 0;
    Sha256::Digest digest{};
    std::string write_error;  // why, when stop is write_failed
};

// Streams the body from the address at `index` into `file`, counting and hashing it, then syncs it.
Attempt fetch_into(HttpTransport& transport, const RuntimeFile& entry, std::size_t index,
                   const platform::FileDescriptor& file, const DownloadOptions& options)
{
    Attempt attempt;
    Sha256 hash;
    GetOptions get_options;
    get_options.limit_seconds = download_limit_seconds(entry.size);
    get_options.cancel = options.cancel;
    attempt.response = transport.get(entry.urls[index], get_options, [&](std::span<const std::uint8_t> block) {
        // The subtraction can't wrap, since `received` stays at or below the size. With a size of
        // 100 and 90 received, a block of 11 exceeds the 10 left and none of it is written.
        if (block.size() > entry.size - attempt.received) {
            attempt.stop = SinkStop::too_large;
            return false;
        }
        auto written =
            platform::write_all(file, std::string_view(reinterpret_cast<const char*>(block.data()), block.size()));
        if (!written) {
            attempt.write_error = written.error();
            attempt.stop = SinkStop::write_failed;
            return false;
        }
        // Hashed and counted only after the write succeeded, so the digest describes the bytes
        // handed to the file.
        hash.update(block);
        attempt.received += block.size();
        // A progress callback that returns false cancels the download, just as the cancel flag
        // does.
        if (options.progress && !options.progress({attempt.received, entry.size, index})) {
            attempt.stop = SinkStop::cancelled;
            return false;
        }
        return true;
    });
    if (attempt.stop != SinkStop::write_failed) {
        // The data is synced before the rename in try_address, so that a crash can't leave the
        // final name on incomplete contents.
        if (auto synced = platform::sync_file(file); !synced) {
            attempt.write_error = synced.error();
            attempt.stop = SinkStop::write_failed;
        }
    }
    attempt.digest = hash.finish();
    return attempt;
}

// The end of one address: the download's result, or (with try_next) why this address failed.
struct AddressOutcome {
    DownloadResult result;
    // False by default, so an outcome ends the whole download unless it is explicitly marked as
    // this address's own fault.
    bool try_next = false;
};

// Fetches the address at `index` through the working file and, when the file is the entry's,
// moves it into place.
AddressOutcome try_address(HttpTransport& transport, const RuntimeFile& entry, const DownloadPlace& place,
                           std::size_t index, const DownloadOptions& options)
{
    // The working file is made afresh, never through whatever a crash or another program left.
    remove_quietly(place.working);
    auto file = platform::create_new_file(place.working, 0644);
    // Another address would write to the same path, so this failure isn't worth a second try.
    if (!file)
        return {DownloadResult{false, false, "can't write " + place.working_text + ": " + file.error()}};
    const Attempt attempt = fetch_into(transport, entry, index, *file, options);
    file->reset();

    // Must come before attempt_reason: the transport reports a cancellation as status 0 with an
    // error text, which would look like a bad address and start the next one. A flag raised just
    // after the last byte also discards the finished file.
    if ((options.cancel != nullptr && options.cancel->load()) || attempt.stop == SinkStop::cancelled) {
        remove_quietly(place.working);
        return {DownloadResult{false, true, "the download was cancelled"}};
    }
    if (attempt.stop == SinkStop::write_failed) {
        remove_quietly(place.working);
        return {DownloadResult{false, false, "can't write " + place.working_text + ": " + attempt.write_error}};
    }
    std::string reason = attempt_reason(attempt.stop, attempt.response, attempt.received, entry, attempt.digest);
    if (reason.empty()) {
        auto moved = platform::replace_file(place.working, place.destination);
        if (moved) {
            // Syncs the folder that holds the new name, so that the rename itself lasts through a
            // crash; its outcome doesn't change the result.
            platform::sync_folder(place.folder.empty() ? std::filesystem::path(".") : place.folder);
            return {DownloadResult{true, false, {}}};
        }
        reason = "can't move it into place: " + moved.error();
    }
    remove_quietly(place.working);
    return {DownloadResult{false, false, "couldn't download " + place.label + ": " + reason}, true};
}

}  // namespace

Fetched fetch_small(HttpTransport& transport, std::string_view address, std::size_t maximum,
                    const std::atomic<bool>* cancel)
{
    Fetched fetched;
    GetOptions options;
    options.limit_seconds = 60;
    options.cancel = cancel;
    const HttpResponse response = transport.get(address, options, [&](std::span<const std::uint8_t> block) {
        // A body of exactly `maximum` bytes is accepted. With a maximum of 1000 and 900 held, a
        // block of 200 sets `too_large` and the body stays at 900, so callers must test the flag
        // before using it.
        if (fetched.body.size() + block.size() > maximum) {
            fetched.too_large = true;
            return false;
        }
        fetched.body.append(reinterpret_cast<const char*>(block.data()), block.size());
        return true;
    });
    fetched.status = response.status;
    fetched.error = response.error;
    fetched.date = response.date;
    return fetched;
}

// Allows 120 seconds plus one for every 16,384 bytes, up to a day. A file of 163,840,000 bytes
// gets 10,000 extra seconds, 10,120 in all; the cap is reached at 1,413,611,520 bytes.
std::int64_t download_limit_seconds(std::uint64_t size)
{
    const std::uint64_t extra = size / BytesPerExtraSecond;
    return static_cast<std::int64_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(BaseLimitSeconds) + extra, MaxLimitSeconds));
}

DownloadResult download_file(HttpTransport& transport, const RuntimeFile& entry,
                             const std::filesystem::path& destination, const DownloadOptions& options)
{
    // A file that already matches is kept and no address is contacted, so repeating a finished
    // download costs only the hashing.
    if (already_in_place(entry, destination))
        return DownloadResult{true, false, {}};
    // What didn't match is removed before the first attempt, so a failed download doesn't leave an
    // outdated file under the final name.
    remove_quietly(destination);

    DownloadPlace place{destination, destination.parent_path(), destination, {}, entry.name + " " + entry.version};
    if (auto made = make_folder(place.folder); !made)
        return DownloadResult{false, false, made.error()};
    // Appends to the file name instead of adding a path component: "a.zip" becomes "a.zip.part" in
    // the same folder, which lets the finished file be renamed into place.
    place.working += ".part";
    place.working_text = path_to_utf8(place.working);
    // Without this the loop below would not run at all and the result would carry no message.
    if (entry.urls.empty())
        return DownloadResult{false, false, "couldn't download " + place.label + ": the list gives no address for it"};

    DownloadResult result;
    for (std::size_t index = 0; index < entry.urls.size(); ++index) {
        AddressOutcome outcome = try_address(transport, entry, place, index, options);
        // Each failure replaces the one before, so when every address fails the caller gets the
        // reason of the last.
        result = std::move(outcome.result);
        if (!outcome.try_next)
            return result;
    }
    return result;
}

std::optional<FileDigest> file_sha256(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    Sha256 hash;
    FileDigest digest;
    std::vector<char> buffer(ReadBlock);
    while (file) {
        file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The final read usually falls short and sets the stream's fail state, but its bytes still
        // count. A file of 100,000 bytes gives blocks of 65,536 and 34,464; an empty one hashes
        // zero bytes.
        const auto count = static_cast<std::size_t>(file.gcount());
        hash.update(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(buffer.data()), count));
        digest.size += count;
    }
    // Reaching the end also sets failbit, so only badbit is taken as a read error here.
    if (file.bad())
        return std::nullopt;
    digest.sha256 = hash.finish();
    return digest;
}

bool file_matches(const RuntimeFile& entry, const FileDigest& digest)
{
    // Both must agree; already_in_place relies on this to decide whether a file on disk can stand
    // in for a download.
    return digest.size == entry.size && digest.sha256 == entry.sha256;
}

}  // namespace zephrakon::service
