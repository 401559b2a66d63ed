#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zephrakon::platform {

// Puts a secret on the desktop's clipboard with the password-manager hint
// (x-kde-passwordManagerHint "secret"), which keeps it out of clipboard managers' history. The
// caller's text is wiped and emptied; our copy is wiped when the clipboard lets it go. False
// when there is no display or the clipboard refused it.
[[nodiscard]] bool copy_private_text(std::string& text);

// Puts an ordinary text on the clipboard.
[[nodiscard]] bool copy_text(std::string_view text);

// The clipboard's text now (waits for its owner, even when that is this program); none when it
// holds no text.
[[nodiscard]] std::optional<std::string> clipboard_text();

// Whether the clipboard's owner offers the password-manager hint.
[[nodiscard]] bool clipboard_marked_private();

}  // namespace zephrakon::platform
