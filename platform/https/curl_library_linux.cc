/*
 * Loads libcurl at run time, fills a table of function pointers from it and runs its global
 * set-up, then hands the object out as const. The functions are looked up first, since the set-up
 * and the TLS check call them. Destruction runs the global clean-up while the library is still
 * loaded.
 */
#include "platform/https/curl_library.h"

#include <string>

namespace zephrakon::platform {
namespace {

// The soname Debian's libcurl4 (and its GnuTLS and NSS flavours) installs.
constexpr const char* CurlSoname = "libcurl.so.4";

// The caller's pointer type has to match the symbol, as the cast checks nothing; a missing symbol
// leaves null and gives false.
template <typename Function>
bool find(const SharedLibrary& library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(library.symbol(name));
    return function != nullptr;
}

}  // namespace

base::Result<std::unique_ptr<const CurlLibrary>> CurlLibrary::load()
{
    auto library = SharedLibrary::open_system(CurlSoname);
    if (!library)
        return base::failed("libcurl can't be loaded: " + library.error());
    // Owned from here on, so each refusal below also destroys the object and its library.
    std::unique_ptr<CurlLibrary> curl(new CurlLibrary(std::move(*library)));
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_global_cleanup) global_cleanup = nullptr;
    if (!find(curl->library_, "curl_global_init", global_init) ||
        !find(curl->library_, "curl_global_cleanup", global_cleanup) || !curl->look_up())
        return base::failed("libcurl lacks a function Zephrakon uses");
    // libcurl counts its set-ups (safely across threads in builds marked threadsafe, as Debian's
    // are), so each loaded copy sets up and cleans up its own.
    if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return base::failed("libcurl can't be set up");
    // Stored only after a successful set-up: earlier refusals leave it null and the destructor
    // skips the clean-up, while a refusal over TLS still runs it.
    curl->global_cleanup_ = global_cleanup;
    const curl_version_info_data* info = curl->version_info(CURLVERSION_NOW);
    if (info == nullptr || (info->features & CURL_VERSION_SSL) == 0)
        return base::failed("libcurl was built without TLS");
    return std::unique_ptr<const CurlLibrary>(std::move(curl));
}

// Members are destroyed after this body, so library_ still holds the code being called.
CurlLibrary::~CurlLibrary()
{
    if (global_cleanup_ != nullptr)
        global_cleanup_();
}

// Stops at the first missing symbol, leaving the later pointers null; load then refuses the whole
// object.
bool CurlLibrary::look_up()
{
    return find(library_, "curl_version_info", version_info) && find(library_, "curl_easy_init", easy_init) &&
        find(library_, "curl_easy_cleanup", easy_cleanup) && find(library_, "curl_easy_setopt", easy_setopt) &&
        find(library_, "curl_easy_getinfo", easy_getinfo) && find(library_, "curl_easy_strerror", easy_strerror) &&
        find(library_, "curl_multi_init", multi_init) && find(library_, "curl_multi_cleanup", multi_cleanup) &&
        find(library_, "curl_multi_add_handle", multi_add_handle) &&
        find(library_, "curl_multi_remove_handle", multi_remove_handle) &&
        find(library_, "curl_multi_perform", multi_perform) &&
        find(library_, "curl_multi_info_read", multi_info_read) && find(library_, "curl_multi_poll", multi_poll) &&
        find(library_, "curl_url", url_init) && find(library_, "curl_url_cleanup", url_cleanup) &&
        find(library_, "curl_url_set", url_set) && find(library_, "curl_url_get", url_get) &&
        find(library_, "curl_free", free_memory);
}

}  // namespace zephrakon::platform
