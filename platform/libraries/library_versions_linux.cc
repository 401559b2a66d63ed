/*
 * Asks each library for its version at run time and gathers the answers as text. libcurl is
 * reached through CurlLibrary, so when it can't be loaded its field is empty and the others are
 * still filled.
 */
#include "platform/libraries/library_versions.h"

#include <openssl/crypto.h>
#include <sodium.h>
#include <zip.h>
#include <zlib.h>

#include "platform/https/curl_library.h"

namespace zephrakon::platform {
namespace {

// Building a std::string from a null pointer is undefined, so null becomes an empty text here.
std::string text_or_empty(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

}  // namespace

LibraryVersions library_versions()
{
    const auto loaded = CurlLibrary::load();
    const curl_version_info_data* curl = loaded ? (*loaded)->version_info(CURLVERSION_NOW) : nullptr;
    return LibraryVersions{
        .libsodium = text_or_empty(sodium_version_string()),
        .libzip = text_or_empty(zip_libzip_version()),
        .zlib = text_or_empty(zlibVersion()),
        .openssl = text_or_empty(OpenSSL_version(OPENSSL_VERSION_STRING)),
        .libcurl = curl != nullptr ? text_or_empty(curl->version) : std::string(),
    };
}

}  // namespace zephrakon::platform
