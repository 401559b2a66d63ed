#pragma once

#include <cstdint>
#include <string_view>

#include "window/shell/notice_state.h"

// The notice a window shows in its toast: how a new text and the toast's events change it. Pure.
namespace zephrakon::window {

enum class NoticeEvent : std::uint8_t {
    pointer_entered = 0,
    pointer_left = 1,
    timer_ran_out = 2,
    closed = 3,
};

// A plain notice has text, is no error, is not held and has no action: only it goes by itself.
[[nodiscard]] bool notice_is_plain(const NoticeState& notice);

// An empty text keeps the old notice; otherwise the text and the error flag are taken, the action
// is cleared and the hold stays only when the old notice was held and had text.
[[nodiscard]] NoticeState notice_with_text(const NoticeState& old, std::string_view text, bool error);

[[nodiscard]] NoticeState notice_step(const NoticeState& notice, NoticeEvent event);

}  // namespace zephrakon::window
