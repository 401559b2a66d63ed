#pragma once

namespace zephrakon::core {

// The whole life of the service after its command line was read: takes this user's channel for
// the instance (or reports that the service is already running), builds the Service and every
// service that can exist, writes integration.json, runs the upkeep thread and the accept loop
// until a `quit` request stops the channel, then shuts down in order. Gives the exit code: 0 for
// "already running" and after a shutdown, 1 when the channel can't be had (with
// "zephrakond: <reason>" on standard error). Exceptions from the standard library escape.
[[nodiscard]] int run();

}  // namespace zephrakon::core
