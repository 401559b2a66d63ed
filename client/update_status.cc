/*
 * Reads an update reply into a record and then makes its fields agree with each other. The members
 * are first copied with fallbacks. After that a state that promises more than the reply holds
 * falls back to idle, and a notes address that isn't a plain https one is dropped. These checks
 * compare fields, so they must follow the reading.
 */
#include "client/update_status.h"

#include <algorithm>
#include <string_view>

#include "base/encodings/json_members.h"
#include "core/encodings/https_address.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {

namespace keys = core::protocol::keys;

namespace {

// Matches the whole word, case included: "Ready" or an unknown word gives none, which stays
// distinct from a sent "idle".
UpdateState read_state_word(std::string_view word)
{
    static constexpr std::pair<std::string_view, UpdateState> words[] = {{"idle", UpdateState::idle},
                                                                         {"checking", UpdateState::checking},
                                                                         {"downloading", UpdateState::downloading},
                                                                         {"ready", UpdateState::ready},
                                                                         {"failed", UpdateState::failed}};
    for (const auto& [known, state] : words)
        if (word == known)
            return state;
    return UpdateState::none;
}

}  // namespace

// read_update_status requires a version for these states, and for ready a file as well. With
// version "2.1" and no file, downloading stays and ready becomes idle.
bool offers_package(UpdateState state)
{
    return state == UpdateState::downloading || state == UpdateState::ready;
}

UpdateStatus read_update_status(const nlohmann::json& result)
{
    UpdateStatus status;
    if (!result.is_object())
        return status;
    status.state = read_state_word(base::text_or_empty(result, keys::State));
    status.available = base::bool_member(result, keys::Available).value_or(status.available);
    status.current = base::text_or_empty(result, keys::Current);
    status.version = base::text_or_empty(result, keys::Version);
    status.sha256 = base::text_or_empty(result, keys::Sha256);
    status.notes_url = base::text_or_empty(result, keys::NotesUrl);
    status.file = base::text_or_empty(result, keys::File);
    status.last_checked = base::text_or_empty(result, keys::LastChecked);
    status.error = base::text_or_empty(result, keys::Error);
    status.size = base::uint64_member(result, keys::Size).value_or(0);
    // Needs the size read just above. Done 120 of size 100 becomes 100, and without a size it is
    // 0, so progress can't pass the whole.
    status.done = std::min(base::uint64_member(result, keys::Done).value_or(0), status.size);
    // A bar that offers a package must be able to name it.
    if ((offers_package(status.state) && status.version.empty()) ||
        (status.state == UpdateState::ready && status.file.empty()))
        status.state = UpdateState::idle;
    // Clears only the address; the rest of the status stays usable without a link to notes.
    if (!core::is_plain_https_url(status.notes_url))
        status.notes_url.clear();
    return status;
}

}  // namespace zephrakon::client
