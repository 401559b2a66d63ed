#pragma once

#include <memory>
#include <string>

struct zip;

// What the zip reader and builder share of libzip: ownership of an archive handle and the text of
// an error code.
namespace zephrakon::platform {

// Discards an archive handle without writing anything.
struct ZipDiscard {
    void operator()(zip* archive) const;
};

using ZipHandle = std::unique_ptr<zip, ZipDiscard>;

[[nodiscard]] std::string zip_error_text(int code);

}  // namespace zephrakon::platform
