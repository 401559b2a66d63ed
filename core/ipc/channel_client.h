#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/ipc/connection.h"

namespace zephrakon::core::ipc {

// Opens the channel of `instance` as a client: a client-side Connection with no time limit, not
// broken, whose peer was checked to run as the current user. `error` is emptied first and stays
// empty when nothing listens under the name or the listener stayed busy (a full backlog, waited
// for up to 2000 ms, at most 3 tries): that alone means "the service is not there". Otherwise it
// says "invalid instance name", "can't open the Zephrakon channel: <reason>" or "the Zephrakon
// channel was created by another program, not Zephrakon running as you; not using it".
[[nodiscard]] std::optional<Connection> connect_channel(std::string_view instance, std::string& error);

// The same; when it gives nothing with an empty error, `stayed_busy` tells a listener that stayed
// busy through every try (a service is there: don't start another) from no listener at all.
[[nodiscard]] std::optional<Connection> connect_channel(std::string_view instance, std::string& error,
                                                        bool& stayed_busy);

}  // namespace zephrakon::core::ipc
