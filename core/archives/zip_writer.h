#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "base/result/result.h"
#include "platform/archive/zip_builder.h"

// Writes a .zip archive member by member (backups). Call start, then add_file and add_bytes any
// number of times, then finish. Member names are UTF-8 with '/' between parts, written unchanged.
// One thread per writer.
namespace zephrakon::core {

class ZipWriter {
public:
    ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;
    ~ZipWriter();

    // Begins a new archive at `path`, ending any previous one; the file has mode 0600 from its
    // first byte on. "can't write <path>" or "can't start the archive: <library error>".
    [[nodiscard]] base::Result<void> start(const std::filesystem::path& path);
    // Adds the file's current bytes with its permission bits; stored when is_stored_extension(name),
    // else deflated at level 5.
    // "the archive isn't open", "can't read <source>: <system error>", "can't read <source>" or
    // "can't add <name>: <library error>".
    // `watch` hears the bytes as finish reads them.
    [[nodiscard]] base::Result<void> add_file(const std::string& name, const std::filesystem::path& source,
                                              platform::ZipReadWatch watch = {});
    [[nodiscard]] base::Result<void> add_bytes(const std::string& name, std::span<const std::uint8_t> bytes);
    // Adds the bytes `make` answers when finish reaches the member, after every member added
    // before it was read: "the archive isn't open" or "can't add <name>: <library error>".
    [[nodiscard]] base::Result<void> add_made_later(const std::string& name, std::function<std::string()> make);
    // Writes the archive out: "the archive isn't open" or "can't finish the archive: <library
    // error>" (the writer then stays unfinished). The files' bytes are read here: `progress`, when
    // set, hears the share written (0 to 1) and answers false to stop, which fails the finish.
    [[nodiscard]] base::Result<void> finish(const std::function<bool(double)>& progress = {});

private:
    struct State;
    std::unique_ptr<State> state_;  // the library's writer with its started and finished flags
};

// Whether the member is stored without compression: its last extension (not one inside a folder
// name), in any case, is one of the already-compressed kinds.
[[nodiscard]] bool is_stored_extension(std::string_view name);

}  // namespace zephrakon::core
