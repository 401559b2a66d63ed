/*
 * Builds a zip by handing members to a platform ZipBuilder and turning its errors into messages. A
 * State object holds the builder and two flags: start replaces it, the add methods and finish
 * refuse unless it is open, and a successful finish shuts it until the next start. The order of
 * calls is thus checked at run time in each method.
 */
#include "core/archives/zip_writer.h"

#include <cctype>
#include <optional>

#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "platform/archive/zip_builder.h"

namespace zephrakon::core {
namespace {

constexpr const char* NotOpen = "the archive isn't open";

}  // namespace

struct ZipWriter::State {
    std::optional<platform::ZipBuilder> builder;  // present from a successful start
    bool started = false;
    bool finished = false;

    [[nodiscard]] bool is_open() const { return started && !finished && builder.has_value(); }
};

ZipWriter::ZipWriter()
    : state_(std::make_unique<State>())
{
}

// Defaulted here because unique_ptr needs the whole of State to delete it, and the header only
// declares that type.
ZipWriter::~ZipWriter() = default;

base::Result<void> ZipWriter::start(const std::filesystem::path& path)
{
    // The old state goes first and started is set last, so a start that fails at any step leaves
    // the writer closed, not still holding the previous archive.
    state_ = std::make_unique<State>();
    if (!platform::create_private_file(path))
        return base::failed("can't write " + path_to_utf8(path));
    auto builder = platform::ZipBuilder::create(path);
    if (!builder)
        return base::failed("can't start the archive: " + builder.error());
    state_->builder = std::move(*builder);
    state_->started = true;
    return base::succeeded();
}

base::Result<void> ZipWriter::add_file(const std::string& name, const std::filesystem::path& source,
                                       platform::ZipReadWatch watch)
{
    if (!state_->is_open())
        return base::failed(NotOpen);
    std::error_code code;
    std::uint64_t size = std::filesystem::file_size(source, code);
    if (code)
        return base::failed("can't read " + path_to_utf8(source) + ": " + system_error_text(code));
    // A file can have a readable size and still not be open to this user; testing now names the
    // source at once instead of failing later in finish.
    if (!platform::can_open_for_reading(source))
        return base::failed("can't read " + path_to_utf8(source));
    auto compression = is_stored_extension(name) ? platform::ZipCompression::store : platform::ZipCompression::deflate;
    if (auto added = state_->builder->add_file(name, source, size, compression, platform::archive_mode_of(source),
                                               std::move(watch));
        !added)
        return base::failed("can't add " + name + ": " + added.error());
    return base::succeeded();
}

base::Result<void> ZipWriter::add_bytes(const std::string& name, std::span<const std::uint8_t> bytes)
{
    if (!state_->is_open())
        return base::failed(NotOpen);
    if (auto added = state_->builder->add_bytes(name, bytes); !added)
        return base::failed("can't add " + name + ": " + added.error());
    return base::succeeded();
}

base::Result<void> ZipWriter::add_made_later(const std::string& name, std::function<std::string()> make)
{
    if (!state_->is_open())
        return base::failed(NotOpen);
    if (auto added = state_->builder->add_made_later(name, std::move(make)); !added)
        return base::failed("can't add " + name + ": " + added.error());
    return base::succeeded();
}

base::Result<void> ZipWriter::finish(const std::function<bool(double)>& progress)
{
    if (!state_->is_open())
        return base::failed(NotOpen);
    if (auto closed = state_->builder->close(progress); !closed)
        return base::failed("can't finish the archive: " + closed.error());
    // Set only on success, so a second finish after a good one is refused.
    state_->finished = true;
    return base::succeeded();
}

bool is_stored_extension(std::string_view name)
{
    // Only a dot after the last slash counts: site.zip/readme has its last dot in a folder name
    // and answers false, while a.tar.GZ is judged by gz alone and answers true.
    auto dot = name.rfind('.');
    if (dot == std::string_view::npos || name.find('/', dot) != std::string_view::npos)
        return false;
    std::string extension;
    // std::tolower is undefined for negative values, which a plain char can hold for bytes above
    // 127, hence the cast.
    for (char character : name.substr(dot + 1))
        extension += static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    for (const char* stored :
         {"jpg", "jpeg", "png", "gif", "webp", "avif", "heic", "mp3", "mp4",  "m4a",   "mov", "webm",
          "ogg", "zip",  "gz",  "tgz", "bz2",  "xz",   "7z",   "rar", "woff", "woff2", "pdf", "phar"})
        if (extension == stored)
            return true;
    return false;
}

}  // namespace zephrakon::core
