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
    if (length > kMaxMessageBytes) {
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
    if (text.size() > kMaxMessageBytes)
        return false;
    auto length = static_cast<std::uint32_t>(text.size());
    std::array<unsigned char, 4> header{static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
                                        static_cast<unsigned char>(length >> 16),
                                        static_cast<unsigned char>(length >> 24)};
    if (!connection.write_all(header.data(), header.size()) ||
        (!text.empty() && !connection.write_all(text.data(), text.size()))) {
        connection.mark_broken();
        return false;
    }
    return true;
}

}  // namespace zephrakon::core::ipc
