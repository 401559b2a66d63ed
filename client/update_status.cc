#include "client/update_status.h"

#include <algorithm>
#include <string_view>

#include "core/encodings/https_address.h"
#include "core/encodings/json_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {

namespace keys = core::protocol::keys;

namespace {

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

bool offers_package(UpdateState state)
{
    return state == UpdateState::downloading || state == UpdateState::ready;
}

UpdateStatus read_update_status(const nlohmann::json& result)
{
    UpdateStatus status;
    if (!result.is_object())
        return status;
    status.state = read_state_word(core::text_or_empty(result, keys::State));
    status.available = core::bool_member(result, keys::Available).value_or(status.available);
    status.current = core::text_or_empty(result, keys::Current);
    status.version = core::text_or_empty(result, keys::Version);
    status.sha256 = core::text_or_empty(result, keys::Sha256);
    status.notes_url = core::text_or_empty(result, keys::NotesUrl);
    status.file = core::text_or_empty(result, keys::File);
    status.last_checked = core::text_or_empty(result, keys::LastChecked);
    status.error = core::text_or_empty(result, keys::Error);
    status.size = core::uint64_member(result, keys::Size).value_or(0);
    status.done = std::min(core::uint64_member(result, keys::Done).value_or(0), status.size);
    // A bar that offers a package must be able to name it.
    if ((offers_package(status.state) && status.version.empty()) ||
        (status.state == UpdateState::ready && status.file.empty()))
        status.state = UpdateState::idle;
    if (!core::is_plain_https_url(status.notes_url))
        status.notes_url.clear();
    return status;
}

}  // namespace zephrakon::client
