#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

// SHA-256 of bytes that arrive in pieces (a package being copied, a file being unpacked), so a
// file is hashed as it is written and never read twice.
namespace zephrakon::platform {

class Sha256Stream {
public:
    Sha256Stream();
    ~Sha256Stream();
    Sha256Stream(const Sha256Stream&) = delete;
    Sha256Stream& operator=(const Sha256Stream&) = delete;

    void add(std::span<const std::uint8_t> bytes);
    // The digest of everything added, as 64 lower-case hex digits; ends the stream.
    [[nodiscard]] std::string finish_hex();

private:
    struct Context;
    std::unique_ptr<Context> context_;  // the library's digest state
};

}  // namespace zephrakon::platform
