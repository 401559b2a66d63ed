#include "core/ipc/framing.h"

#include <array>
#include <cstdint>

namespace zephrakon::core::ipc {

std::optional<std::string> read_message(Connection& connection)
{
    if (!connection.is_open() || connection.broken())
        return std::nullopt;
    std::array<unsigned char, 4> header{};
    if (!connection.read_exact(header.data(), header.size())) {
        connection.mark_broken();
        return std::nullopt;
    }
    std::uint32_t length = static_cast<std::uint32_t>(header[0]) | static_cast<std::uint32_t>(header[1]) << 8 |
        static_cast<std::uint32_t>(header[2]) << 16 | static_cast<std::uint32_t>(header[3]) << 24;
    if (length > MaxMessageBytes) {
        connection.mark_broken();
        return std::nullopt;
    }
    std::string body(length, '\0');
    if (length > 0 && !connection.read_exact(body.data(), body.size())) {
        connection.mark_broken();
        return std::nullopt;
    }
    return body;
}

bool write_message(Connection& connection, std::string_view text)
{
    if (!connection.is_open() || connection.broken())
        return false;
    if (text.size() > MaxMessageBytes)
        return false;
    // The length and the text go out in one write: the reader then wakes once per message, and a
    // reply costs one system call, not two.
    auto length = static_cast<std::uint32_t>(text.size());
    std::string framed;
    framed.reserve(4 + text.size());
    for (int shift = 0; shift < 32; shift += 8)
        framed.push_back(static_cast<char>(static_cast<unsigned char>(length >> shift)));
    framed.append(text);
    if (!connection.write_all(framed.data(), framed.size())) {
        connection.mark_broken();
        return false;
    }
    return true;
}

}  // namespace zephrakon::core::ipc
