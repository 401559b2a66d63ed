#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "base/result/result.h"

// A shared object loaded at run time (dlopen) and the functions it exports. Programs that may
// run without a library of their own load it from beside themselves by full path, never through
// the search path; only the system's own libraries are found by soname. Move-only; unloaded when it goes unless
// released.
namespace zephrakon::platform {

class SharedLibrary {
public:
    // Loads `path` with every symbol bound at once and none shared with later loads. Refused with
    // "<path>: <the loader's reason>".
    [[nodiscard]] static base::Result<SharedLibrary> open(const std::filesystem::path& path);
    // Loads a library of the system by its soname ("libcurl.so.4"), found where the loader looks.
    [[nodiscard]] static base::Result<SharedLibrary> open_system(const std::string& soname);

    SharedLibrary(SharedLibrary&& other) noexcept
        : handle_(std::exchange(other.handle_, nullptr))
    {
    }
    SharedLibrary& operator=(SharedLibrary&&) = delete;
    SharedLibrary(const SharedLibrary&) = delete;
    ~SharedLibrary();

    // The address of the exported `name`, or null.
    [[nodiscard]] void* symbol(const char* name) const;
    // Keeps the library loaded for the rest of the process.
    void release() { handle_ = nullptr; }

private:
    [[nodiscard]] static base::Result<SharedLibrary> load(const std::string& name);
    explicit SharedLibrary(void* handle)
        : handle_(handle)
    {
    }
    void* handle_ = nullptr;  // the loader's handle
};

}  // namespace zephrakon::platform
