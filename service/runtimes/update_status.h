#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "service/runtimes/manifest.h"

namespace zephrakon::service {

enum class UpdateState : std::uint8_t { idle = 0, checking = 1, downloading = 2, ready = 3, failed = 4 };

// "idle", "checking", "downloading", "ready", "failed".
[[nodiscard]] std::string_view update_state_name(UpdateState state);

// The update service as updates.status shows it.
struct UpdateStatus {
    UpdateState state = UpdateState::idle;  // failed while updates aren't available
    bool available = false;
    std::string current;                        // the running program's version
    std::optional<AppRelease> release;          // the newer release last found
    std::optional<std::uint64_t> done;          // bytes received while downloading, the size once ready
    std::optional<std::filesystem::path> file;  // the verified package once ready
    std::optional<std::int64_t> last_checked;   // the last check that got a runtime list
    std::string error;                          // why, when failed
};

}  // namespace zephrakon::service
