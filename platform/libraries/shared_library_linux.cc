/*
 * Wraps dlopen, dlsym and dlclose in one owning object. open and open_system each check the form
 * of the name, because dlopen treats a name with a slash as a path and searches for one without;
 * both then go through load.
 */
#include "platform/libraries/shared_library.h"

#include <dlfcn.h>

namespace zephrakon::platform {

base::Result<SharedLibrary> SharedLibrary::open(const std::filesystem::path& path)
{
    if (!path.is_absolute())
        return base::failed(path.string() + ": not a full path");
    return load(path.string());
}

base::Result<SharedLibrary> SharedLibrary::open_system(const std::string& soname)
{
    if (soname.empty() || soname.find('/') != std::string::npos)
        return base::failed(soname + ": not a soname");
    return load(soname);
}

base::Result<SharedLibrary> SharedLibrary::load(const std::string& name)
{
    // RTLD_NOW makes an unresolved function fail here, with a reason, and not at its first call.
    void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = ::dlerror();
        std::string error = reason != nullptr ? std::string(reason) : name + ": can't be loaded";
        // The loader's text often begins with the name already; it is added only when absent, so
        // it doesn't appear twice.
        if (!error.starts_with(name))
            error = name + ": " + error;
        return base::failed(std::move(error));
    }
    return SharedLibrary(handle);
}

SharedLibrary::~SharedLibrary()
{
    // Null after a move or release(), when there is nothing to unload.
    if (handle_ != nullptr)
        ::dlclose(handle_);
}

void* SharedLibrary::symbol(const char* name) const
{
    return handle_ != nullptr ? ::dlsym(handle_, name) : nullptr;
}

}  // namespace zephrakon::platform
