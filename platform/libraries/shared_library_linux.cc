#include "platform/libraries/shared_library.h"

#include <dlfcn.h>

namespace zephrakon::platform {

std::optional<SharedLibrary> SharedLibrary::open(const std::filesystem::path& path, std::string& error)
{
    if (!path.is_absolute()) {
        error = path.string() + ": not a full path";
        return std::nullopt;
    }
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = ::dlerror();
        error = reason != nullptr ? std::string(reason) : path.string() + ": can't be loaded";
        if (!error.starts_with(path.string()))
            error = path.string() + ": " + error;
        return std::nullopt;
    }
    return SharedLibrary(handle);
}

SharedLibrary::~SharedLibrary()
{
    if (handle_ != nullptr)
        ::dlclose(handle_);
}

void* SharedLibrary::symbol(const char* name) const
{
    return handle_ != nullptr ? ::dlsym(handle_, name) : nullptr;
}

}  // namespace zephrakon::platform
