#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/native_window.h"

// The question whether to save changes before leaving.
namespace zephrakon::window {

// Whether to save changes before leaving: 0 save, 1 don't save, 2 cancel (also Escape and the
// close box). The texts come from the caller's text table.
[[nodiscard]] std::uint8_t ask_question(platform::NativeWindow* owner, bool right_to_left, const std::string& title,
                                        const std::string& question, const std::string& save_label,
                                        const std::string& dont_save_label, const std::string& cancel_label);

}  // namespace zephrakon::window
