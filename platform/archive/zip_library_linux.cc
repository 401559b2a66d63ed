/*
 * Discards archive handles and turns libzip error codes into text.
 */
#include "platform/archive/zip_library.h"

#include <zip.h>

namespace zephrakon::platform {

void ZipDiscard::operator()(zip* archive) const
{
    if (archive != nullptr)
        zip_discard(archive);
}

std::string zip_error_text(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // Copied before zip_error_fini, which may free the library's text.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

}  // namespace zephrakon::platform
