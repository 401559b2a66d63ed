/*
 * Prepares a private folder with the archive's bytes and, after an unpack, inspects what is on
 * disk and compares it with the reported result. Failures go through ZEPHRAKON_FUZZ_CHECK, so the
 * order is construct, unpack, then check.
 */
#include "fuzz/support/unpack_sandbox.h"

#include <fstream>
#include <system_error>

#include "fuzz/support/fuzz_check.h"

namespace zephrakon::fuzz {

namespace fs = std::filesystem;

// Both paths are built from temp_, which must therefore stay declared before them.
UnpackSandbox::UnpackSandbox(const std::uint8_t* data, std::size_t size)
    : archive_(temp_ / "archive")
    , destination_(temp_ / "out" / "dest")
{
    std::ofstream out(archive_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes the buffered bytes, so a late write error shows in the test below.
    out.close();
    ZEPHRAKON_FUZZ_CHECK(out.good(), "the archive can't be written");
    std::error_code error;
    fs::create_directory(temp_ / "out", error);
    ZEPHRAKON_FUZZ_CHECK(!error, "the sandbox can't be made");
}

void UnpackSandbox::check(const core::ZipResult& result) const
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(temp_.path(), error)) {
        ZEPHRAKON_FUZZ_CHECK(entry.path() == archive_ || entry.path() == temp_ / "out",
                             "the unpack wrote beside the destination");
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(temp_ / "out", error))
        ZEPHRAKON_FUZZ_CHECK(entry.path() == destination_, "the unpack wrote beside the destination");
    ZEPHRAKON_FUZZ_CHECK(!error, "the sandbox can't be listed");

    std::uint64_t files = 0;
    // A missing destination is accepted here, as an unpack may fail before making it.
    if (fs::exists(fs::symlink_status(destination_, error))) {
        ZEPHRAKON_FUZZ_CHECK(fs::is_directory(fs::symlink_status(destination_)), "the destination isn't a folder");
        for (fs::recursive_directory_iterator walk(destination_, error), end; !error && walk != end;
             walk.increment(error)) {
            // The status of the entry itself, not of a link's target, which would hide the link.
            const fs::file_status status = walk->symlink_status();
            ZEPHRAKON_FUZZ_CHECK(!fs::is_symlink(status), "the unpack made a link");
            ZEPHRAKON_FUZZ_CHECK(fs::is_directory(status) || fs::is_regular_file(status),
                                 "the unpack made something other than files and folders");
            if (fs::is_regular_file(status)) {
                // A count above 1 means that the same file has a second name, perhaps outside the
                // sandbox.
                ZEPHRAKON_FUZZ_CHECK(fs::hard_link_count(walk->path()) == 1, "an unpacked file has another name");
                ++files;
            }
        }
        ZEPHRAKON_FUZZ_CHECK(!error, "the destination can't be walked");
    }
    ZEPHRAKON_FUZZ_CHECK(result.ok == result.error.empty(), "the result and its message disagree");
    // More files than counted are allowed: 3 on disk with 2 reported passes, 1 with 2 doesn't.
    ZEPHRAKON_FUZZ_CHECK(files >= result.files, "fewer files on disk than the unpack counted");
    if (result.ok)
        ZEPHRAKON_FUZZ_CHECK(result.files > 0, "an unpack without files answered success");
}

}  // namespace zephrakon::fuzz
