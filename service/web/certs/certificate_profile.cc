/*
 * Supplies random certificate serials and the owner-only folder for private keys.
 */
#include "service/web/certs/certificate_profile.h"

#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/secrets/random_bytes.h"

namespace zephrakon::service::certificate_profile {
using namespace core;

base::Result<std::vector<std::uint8_t>> random_serial()
{
    std::vector<std::uint8_t> serial(16);
    ZEPH_TRY_VOID(random_bytes(serial));
    // 0x7E clears the top and lowest bits and 0x01 sets the lowest: FF becomes 7F and 00 becomes
    // 01.
    serial[0] = static_cast<std::uint8_t>((serial[0] & 0x7E) | 0x01);
    return serial;
}

base::Result<void> make_private_folder(const std::filesystem::path& folder)
{
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    // An existing folder has its permissions replaced too. This runs only after a successful
    // creation, so `failure` keeps the first error.
    if (!failure)
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                     failure);
    if (failure)
        return base::failed("can't create " + path_to_utf8(folder) + ": " + system_error_text(failure));
    return base::succeeded();
}

}  // namespace zephrakon::service::certificate_profile
