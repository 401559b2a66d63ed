/*
 * Unpacks a compressed tar by running one reader over it twice, with a different callback each
 * time. The first callback records each entry and can refuse the archive; the second writes, and
 * each entry it gets must match the record at the same place in the list. Between the two, the
 * records settle which top folder is dropped. The reader must be rewound before each pass, and
 * both callbacks have to use up exactly the entry's data.
 */
#include "core/archives/tar_gz.h"

#include <map>
#include <string>
#include <vector>

#include "core/archives/archive_names.h"
#include "core/archives/tar_gz_reader.h"
#include "core/archives/unpack_steps.h"
#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"

namespace zephrakon::core {
namespace {

constexpr std::uint64_t MaxNameTotal = 67108864;
constexpr const char* Changed = "the archive changed while it was unpacked";

struct RecordedEntry {
    std::string name;  // normalised, '/' between parts, possibly empty
    bool is_folder = false;
    std::uint64_t size = 0;
};

// The relative form of a tar name; no answer when it is unsafe.
std::optional<std::string> normalise_tar_name(std::string_view name)
{
    // "./lib/" becomes "lib"; "./" and "." stand for the archive's root and become an empty name,
    // which is valid and not an error.
    while (name.size() >= 2 && name.starts_with("./"))
        name.remove_prefix(2);
    while (name.size() > 1 && name.back() == '/')
        name.remove_suffix(1);
    if (name.empty() || name == "." || name == "/")
        return std::string();
    auto path = archive_name_to_path(name, false);
    if (path.empty())
        return std::nullopt;
    std::string normalised = path_to_utf8(path);
    // Converting from a path may give backslashes on Windows; the top folder search and the
    // duplicate test need one separator.
    for (char& character : normalised)
        if (character == '\\')
            character = '/';
    return normalised;
}

// What the first pass learns and the second pass relies on.
class Checker {
public:
    explicit Checker(const ZipLimits& limits)
        : limits_(limits)
    {
    }

    base::Result<void> check(TarGzReader& reader, const TarEntry& entry)
    {
        auto name = normalise_tar_name(entry.name);
        if (!name)
            return base::failed("the archive has an unsafe file name: " + display_name(entry.name));
        if (recorded_.size() >= limits_.max_files)
            return base::failed("the archive has too many files");
        // sizes_ never exceeds max_bytes, so the subtraction can't wrap, whereas adding a huge
        // claimed size to the total could.
        if (entry.size > limits_.max_bytes - sizes_)
            return base::failed("the archive unpacks to more than Zephrakon allows");
        name_bytes_ += name->size();
        if (name_bytes_ > MaxNameTotal)
            return base::failed("the archive's file names are too long altogether");
        if (!name->empty()) {
            // Names that differ only in the case of ASCII letters count as one, since they would
            // meet in one file where the file system ignores case. Only a folder may come again,
            // as a folder.
            auto [found, inserted] = seen_.emplace(fold_ascii_letters(*name), entry.is_folder);
            if (!inserted && !(found->second && entry.is_folder))
                return base::failed("the archive names the same file twice: " + display_name(*name));
        }
        sizes_ += entry.size;
        recorded_.push_back({*name, entry.is_folder, entry.size});
        // The reader expects the callback to have used up the data, so it is inflated here too,
        // which also feeds the checksum.
        return reader.skip_inflated(entry.size);
    }

    [[nodiscard]] const std::vector<RecordedEntry>& recorded() const { return recorded_; }

private:
    const ZipLimits& limits_;
    std::vector<RecordedEntry> recorded_;
    std::map<std::string, bool> seen_;  // folded name -> was a folder
    std::uint64_t sizes_ = 0;
    std::uint64_t name_bytes_ = 0;
};

// The top folder to drop, or empty when names stay whole.
std::string top_folder_to_drop(const std::vector<RecordedEntry>& recorded)
{
    // "node/bin/a" and "node/b" share "node", which is dropped; one more file "c", or a plain file
    // named "node", keeps all names whole. Root entries have no say.
    std::string top;
    bool any = false;
    for (const auto& entry : recorded) {
        if (entry.name.empty())
            continue;
        std::string first = entry.name.substr(0, entry.name.find('/'));
        if (!any) {
            top = first;
            any = true;
        }
        if (first != top)
            return {};
        if (!entry.is_folder && entry.name.find('/') == std::string::npos)
            return {};
    }
    return top;
}

// Holds references to the recorded list, the destination and the result, which must outlive it; it
// adds to the result as files are finished.
class Writer {
public:
    Writer(const std::vector<RecordedEntry>& recorded, std::string top, const std::filesystem::path& dest,
           ZipResult& result)
        : recorded_(recorded)
        , top_(std::move(top))
        , dest_(dest)
        , result_(result)
        , copy_(65536)
    {
    }

    base::Result<void> write(TarGzReader& reader, const TarEntry& entry)
    {
        auto name = normalise_tar_name(entry.name);
        // The limit and duplicate tests aren't run again here, so this match is what carries them
        // over to the entry about to be written.
        if (!name || position_ >= recorded_.size() || recorded_[position_].name != *name ||
            recorded_[position_].is_folder != entry.is_folder || recorded_[position_].size != entry.size)
            return base::failed(Changed);
        ++position_;
        std::string_view remaining = *name;
        if (remaining.empty())
            return reader.skip_inflated(entry.size);
        if (!top_.empty()) {
            if (remaining == top_)
                return reader.skip_inflated(entry.size);
            // The first pass found this top folder in front of every name, so with top "node" the
            // name "node/bin/a" leaves "bin/a".
            remaining.remove_prefix(top_.size() + 1);
        }
        std::filesystem::path target = dest_ / utf8_to_path(remaining);
        if (!entry.is_folder)
            return write_file(reader, entry, target);
        ZEPH_TRY_VOID(create_unpack_folder(target));
        return reader.skip_inflated(entry.size);
    }

    [[nodiscard]] std::size_t position() const { return position_; }

private:
    base::Result<void> write_file(TarGzReader& reader, const TarEntry& entry, const std::filesystem::path& target)
    {
        ZEPH_TRY(auto file, create_unpack_file(target, unpack_mode(entry.executable)));
        bool written = true;
        std::uint64_t left = entry.size;
        while (left > 0) {
            std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(left, copy_.size()));
            if (auto read = reader.read_inflated({copy_.data(), piece}); !read) {
                (void)file.close();
                return read;
            }
            // The write comes first in the expression, so it still runs after an earlier failure,
            // and one failure is remembered to the end.
            written = file.write({copy_.data(), piece}) && written;
            left -= piece;
        }
        // Closing comes first so that it happens even after a failed write; an error that shows up
        // only on closing counts as well.
        if (!file.close() || !written)
            return base::failed("can't write " + path_to_utf8(target) + " (is the disk full?)");
        result_.files += 1;
        result_.bytes += entry.size;
        return base::succeeded();
    }

    const std::vector<RecordedEntry>& recorded_;
    std::string top_;  // the dropped top folder, empty when names stay whole
    const std::filesystem::path& dest_;
    ZipResult& result_;
    std::vector<std::uint8_t> copy_;  // 64 KiB between the inflater and the file
    std::size_t position_ = 0;        // the next recorded entry to compare with
};

// One pass over the whole file.
base::Result<void> run_pass(TarGzReader& reader, const std::function<base::Result<void>(const TarEntry&)>& callback)
{
    ZEPH_TRY_VOID(reader.read_gzip_header());
    ZEPH_TRY_VOID(reader.read_entries(callback));
    return reader.check_gzip_end();
}

}  // namespace

ZipResult extract_tar_gz(const std::filesystem::path& archive, const std::filesystem::path& dest,
                         const ZipLimits& limits, const std::optional<std::array<std::uint8_t, 32>>& sha256)
{
    if (unpack_destination_exists(dest))
        return unpack_failure(path_to_utf8(dest) + " already exists");

    TarGzReader reader(limits.max_bytes);
    if (!reader.open(archive))
        return unpack_failure("can't read " + path_to_utf8(archive));
    reader.rewind(false);

    Checker checker(limits);
    auto check = [&](const TarEntry& entry) { return checker.check(reader, entry); };
    if (auto checked = run_pass(reader, check); !checked)
        return unpack_failure(checked.error());
    // These must be taken before the rewind below, which sets both back to zero.
    std::uint32_t first_crc = reader.crc();
    std::uint64_t first_inflated = reader.inflated();
    std::string top = top_folder_to_drop(checker.recorded());

    std::error_code code;
    // The destination is made only now, so an archive refused by the first pass leaves no folder
    // behind.
    std::filesystem::create_directories(dest, code);
    if (code)
        return unpack_failure("can't create " + path_to_utf8(dest) + ": " + system_error_text(code));

    ZipResult result;
    reader.rewind(sha256.has_value());
    Writer writer(checker.recorded(), top, dest, result);
    auto write = [&](const TarEntry& entry) { return writer.write(reader, entry); };
    if (auto written = run_pass(reader, write); !written) {
        result.error = written.error();
        return result;
    }
    // The position catches a second pass that ended early, and the checksum catches changed
    // contents under the same names and sizes.
    bool same = writer.position() == checker.recorded().size() && reader.crc() == first_crc &&
        reader.inflated() == first_inflated;
    // By now the reader has read on to the file's end, so the digest covers the whole file.
    if (same && sha256)
        same = reader.digest() == *sha256;
    if (!same) {
        result.error = Changed;
        return result;
    }
    finish_unpack(result);
    return result;
}

}  // namespace zephrakon::core
