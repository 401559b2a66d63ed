#pragma once

// Writing to a pipe or socket whose reader has gone must fail with EPIPE, not end the program:
// every program calls this first.
namespace zephrakon::platform {

void ignore_broken_pipes();

}  // namespace zephrakon::platform
