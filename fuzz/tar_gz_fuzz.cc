// A .tar.gz runtime archive as a download brings it, unpacked as a runtime install does into a
// sandbox that nothing may leave.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/tar_gz.h"
#include "fuzz/support/unpack_sandbox.h"

using namespace zephrakon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::UnpackSandbox sandbox(data, size);
    sandbox.check(core::extract_tar_gz(sandbox.archive(), sandbox.destination(), fuzz::SandboxLimits, std::nullopt));
    return 0;
}
