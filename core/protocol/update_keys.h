/*
 * Names the members of one JSON reply, plus one refusal code that is a value and not a member
 * name.
 */
#pragma once

#include <string_view>

// The members of the updates.status reply and the refusal codes of the updates.* requests.
namespace zephrakon::core::protocol {

constexpr std::string_view UpdateKeyState = "state";
constexpr std::string_view UpdateKeyAvailable = "available";
constexpr std::string_view UpdateKeyCurrent = "current";
constexpr std::string_view UpdateKeyVersion = "version";
constexpr std::string_view UpdateKeySize = "size";
constexpr std::string_view UpdateKeySha256 = "sha256";
constexpr std::string_view UpdateKeyNotesUrl = "notes_url";
constexpr std::string_view UpdateKeyDone = "done";
constexpr std::string_view UpdateKeyFile = "file";
constexpr std::string_view UpdateKeyLastChecked = "last_checked";
constexpr std::string_view UpdateKeyError = "error";
constexpr std::string_view UpdateKeyCancelled = "cancelled";

// Has the same text as codes::UpdatesUnavailable in update_codes.h; change both together, or
// clients get two codes for one refusal.
constexpr std::string_view UpdateCodeUnavailable = "updates_unavailable";

}  // namespace zephrakon::core::protocol
