#pragma once

namespace zephrakon::platform {

// The id of the running process.
[[nodiscard]] int own_process_id();

}  // namespace zephrakon::platform
