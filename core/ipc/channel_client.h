#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result/result.h"
#include "core/ipc/connection.h"

namespace zephrakon::core::ipc {

// What opening the channel found when it didn't fail.
struct ChannelReach {
    std::optional<Connection> connection;  // none: nothing listens, or the listener stayed busy
    bool stayed_busy = false;  // with no connection: busy through every try (a service is there: don't start another)
};

// Opens the channel of `instance` as a client: a client-side Connection with no time limit, not
// broken, whose peer was checked to run as the current user. No connection, and no refusal, when
// nothing listens under the name or the listener stayed busy (a full backlog, waited for up to
// 2000 ms, at most 3 tries): that alone means "the service is not there". Otherwise refused with
// "invalid instance name", "can't open the Zephrakon channel: <reason>" or "the Zephrakon channel
// was created by another program, not Zephrakon running as you; not using it".
[[nodiscard]] base::Result<ChannelReach> reach_channel(std::string_view instance);

// reach_channel's connection alone: none when nothing listens or the listener stayed busy.
[[nodiscard]] base::Result<std::optional<Connection>> connect_channel(std::string_view instance);

}  // namespace zephrakon::core::ipc
