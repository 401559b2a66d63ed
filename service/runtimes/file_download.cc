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

void remove_quietly(const std::filesystem::path& path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// Why this address gave no verified file, or empty when it did.
std::string attempt_reason(SinkStop stop, const HttpResponse& response, std::uint64_t received,
                           const RuntimeFile& entry, const Sha256::Digest& digest)
{
    if (stop == SinkStop::too_large)
        return "sent more than the " + std::to_string(entry.size) + " bytes in the list";
    if (response.status == 0)
        return response.error;
    if (response.status == 200 && received < entry.size)
        return "the download stopped after " + std::to_string(received) + " of " + std::to_string(entry.size) +
            " bytes";
    if (response.status == 200 && digest != entry.sha256)
        return "the file's SHA-256 doesn't match the signed list";
    if (response.status != 200)
        return "the server answered " + std::to_string(response.status);
    return {};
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

std::int64_t download_limit_seconds(std::uint64_t size)
{
    const std::uint64_t extra = size / BytesPerExtraSecond;
    return static_cast<std::int64_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(BaseLimitSeconds) + extra, MaxLimitSeconds));
}

DownloadResult download_file(HttpTransport& transport, const RuntimeFile& entry,
                             const std::filesystem::path& destination, const DownloadOptions& options)
{
    DownloadResult result;
    std::error_code error;
    if (std::filesystem::symlink_status(destination, error).type() == std::filesystem::file_type::regular) {
        if (const auto digest = file_sha256(destination); digest && file_matches(entry, *digest)) {
            result.ok = true;
            return result;
        }
    }
    remove_quietly(destination);

    const std::filesystem::path folder = destination.parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, error);
        if (error) {
            result.error = "can't create " + path_to_utf8(folder) + ": " + system_error_text(error);
            return result;
        }
    }
    std::filesystem::path working = destination;
    working += ".part";
    const std::string working_text = path_to_utf8(working);
    const std::string label = entry.name + " " + entry.version;
    if (entry.urls.empty()) {
        result.error = "couldn't download " + label + ": the list gives no address for it";
        return result;
    }

    for (std::size_t index = 0; index < entry.urls.size(); ++index) {
        // The working file is made afresh, never through whatever a crash or another program left.
        remove_quietly(working);
        auto file = platform::create_new_file(working, 0644);
        if (!file) {
            result.error = "can't write " + working_text + ": " + file.error();
            return result;
        }
        Sha256 hash;
        std::uint64_t received = 0;
        SinkStop stop = SinkStop::none;
        std::string write_error;
        GetOptions get_options;
        get_options.limit_seconds = download_limit_seconds(entry.size);
        get_options.cancel = options.cancel;
        const HttpResponse response =
            transport.get(entry.urls[index], get_options, [&](std::span<const std::uint8_t> block) {
                if (block.size() > entry.size - received) {
                    stop = SinkStop::too_large;
                    return false;
                }
                auto written = platform::write_all(
                    *file, std::string_view(reinterpret_cast<const char*>(block.data()), block.size()));
                if (!written) {
                    write_error = written.error();
                    stop = SinkStop::write_failed;
                    return false;
                }
                hash.update(block);
                received += block.size();
                if (options.progress && !options.progress({received, entry.size, index})) {
                    stop = SinkStop::cancelled;
                    return false;
                }
                return true;
            });
        if (stop != SinkStop::write_failed) {
            if (auto synced = platform::sync_file(*file); !synced) {
                write_error = synced.error();
                stop = SinkStop::write_failed;
            }
        }
        file->reset();

        if ((options.cancel != nullptr && options.cancel->load()) || stop == SinkStop::cancelled) {
            remove_quietly(working);
            result.cancelled = true;
            result.error = "the download was cancelled";
            return result;
        }
        if (stop == SinkStop::write_failed) {
            remove_quietly(working);
            result.error = "can't write " + working_text + ": " + write_error;
            return result;
        }
        std::string reason = attempt_reason(stop, response, received, entry, hash.finish());
        if (reason.empty()) {
            auto moved = platform::replace_file(working, destination);
            if (moved) {
                platform::sync_folder(folder.empty() ? std::filesystem::path(".") : folder);
                result.ok = true;
                result.error.clear();
                return result;
            }
            reason = "can't move it into place: " + moved.error();
        }
        remove_quietly(working);
        result.error = "couldn't download " + label + ": " + reason;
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
        const auto count = static_cast<std::size_t>(file.gcount());
        hash.update(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(buffer.data()), count));
        digest.size += count;
    }
    if (file.bad())
        return std::nullopt;
    digest.sha256 = hash.finish();
    return digest;
}

bool file_matches(const RuntimeFile& entry, const FileDigest& digest)
{
    return digest.size == entry.size && digest.sha256 == entry.sha256;
}

}  // namespace zephrakon::service
