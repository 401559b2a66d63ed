/*
 * Draws random bytes from the kernel, with random_u32 built on fill_random, and wipes memory
 * through libsodium.
 */
#include "platform/random/random.h"

#include <cerrno>
#include <cstdlib>
#include <sys/random.h>

#include <sodium.h>

namespace zephrakon::platform {

void fill_random(std::span<std::byte> bytes)
{
    std::size_t done = 0;
    // getrandom may give fewer bytes than asked: if 300 are wanted and 256 come, the next call
    // asks for 44 at offset 256. An empty span makes no call.
    while (done < bytes.size()) {
        ssize_t count = ::getrandom(bytes.data() + done, bytes.size() - done, 0);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            std::abort();  // without randomness no secret or temporary name is safe to make
        }
        done += static_cast<std::size_t>(count);
    }
}

std::uint32_t random_u32()
{
    std::uint32_t value = 0;
    fill_random(std::as_writable_bytes(std::span(&value, 1)));
    return value;
}

void wipe(void* data, std::size_t size)
{
    sodium_memzero(data, size);
}

}  // namespace zephrakon::platform
