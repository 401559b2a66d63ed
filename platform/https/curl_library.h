#pragma once

#include <memory>

#include <curl/curl.h>

#include "base/result/result.h"
#include "platform/libraries/shared_library.h"

// libcurl loaded for the time one request needs it, not linked: it and what it pulls in (TLS,
// Kerberos, LDAP, SSH, HTTP/2, IDN...) hold about 3.5 MiB resident, which an idle service
// shouldn't carry for the downloads and update checks it runs now and then. Unloaded (after
// libcurl's own clean-up) when the object goes; several may be alive at once, on any threads.
namespace zephrakon::platform {

class CurlLibrary {
public:
    // Loads Debian's libcurl and looks up the functions below; refused when it isn't installed,
    // lacks one of them or has no TLS.
    [[nodiscard]] static base::Result<std::unique_ptr<const CurlLibrary>> load();

    CurlLibrary(const CurlLibrary&) = delete;
    CurlLibrary& operator=(const CurlLibrary&) = delete;
    ~CurlLibrary();

    decltype(&::curl_version_info) version_info = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_url) url_init = nullptr;
    decltype(&::curl_url_cleanup) url_cleanup = nullptr;
    decltype(&::curl_url_set) url_set = nullptr;
    decltype(&::curl_url_get) url_get = nullptr;
    decltype(&::curl_free) free_memory = nullptr;

private:
    explicit CurlLibrary(SharedLibrary library)
        : library_(std::move(library))
    {
    }
    [[nodiscard]] bool look_up();

    SharedLibrary library_;                                      // unloaded last, after the clean-up
    decltype(&::curl_global_cleanup) global_cleanup_ = nullptr;  // set once the global set-up ran
};

}  // namespace zephrakon::platform
