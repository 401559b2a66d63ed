/*
 * Draws random bytes 64 at a time and maps the usable ones onto the alphabet until the password
 * has the asked length.
 */
#include "core/secrets/random_password.h"

#include <array>

#include "platform/random/random.h"

namespace zephrakon::core {

std::optional<std::string> random_password(std::size_t length)
{
    constexpr unsigned Accepted = 4 * PasswordAlphabet.size();  // 228: the bytes that map evenly
    std::string password;
    password.reserve(length);
    std::array<std::byte, 64> buffer{};
    while (password.size() < length) {
        platform::fill_random(buffer);
        for (std::byte value : buffer) {
            if (password.size() == length)
                break;
            auto byte = static_cast<unsigned>(value);
            // Bytes 228 to 255 are dropped: mapped too, they would make the first 28 characters of
            // the alphabet likelier than the rest.
            if (byte < Accepted)
                password += PasswordAlphabet[byte % PasswordAlphabet.size()];
        }
    }
    platform::wipe(buffer.data(), buffer.size());
    return password;
}

}  // namespace zephrakon::core
