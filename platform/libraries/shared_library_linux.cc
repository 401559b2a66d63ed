#include "platform/libraries/shared_library.h"

#include <dlfcn.h>

namespace zephrakon::platform {

std::optional<SharedLibrary> SharedLibrary::open(const std::filesystem::path& path, std::string& error)
{
    if (!path.is_absolute()) {
        error = path.string() + ": not a full path";
        return std::nullopt;
    }
    return load(path.string(), error);
}

std::optional<SharedLibrary> SharedLibrary::open_system(const std::string& soname, std::string& error)
{
    if (soname.empty() || soname.find('/') != std::string::npos) {
        error = soname + ": not a soname";
        return std::nullopt;
    }
    return load(soname, error);
}

std::optional<SharedLibrary> SharedLibrary::load(const std::string& name, std::string& error)
{
    void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = ::dlerror();
        error = reason != nullptr ? std::string(reason) : name + ": can't be loaded";
        if (!error.starts_with(name))
            error = name + ": " + error;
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
