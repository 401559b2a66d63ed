// A .zip file as a download or a backup brings it: unpacked as a runtime install does (top folder
// dropped) and as a restore does (names kept, Unicode allowed, a skipped member), into a sandbox
// that nothing may leave; and one member read into memory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/archives/zip_archive.h"
#include "fuzz/support/unpack_sandbox.h"

using namespace zephrakon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        const fuzz::UnpackSandbox sandbox(data, size);
        core::ZipOptions options;
        options.strip_top_folder = true;
        sandbox.check(core::unpack_zip(sandbox.archive(), sandbox.destination(), fuzz::SandboxLimits, options));
    }
    {
        const fuzz::UnpackSandbox sandbox(data, size);
        core::ZipOptions options;
        options.allow_unicode_names = true;
        options.skip = {"manifest.json"};
        sandbox.check(core::unpack_zip(sandbox.archive(), sandbox.destination(), fuzz::SandboxLimits, options));
        (void)core::read_zip_member(sandbox.archive(), "manifest.json", 65536);
    }
    return 0;
}
