#pragma once

// Process-wide signal dispositions that every program sets once at the top of main.
namespace zephrakon::platform {

// A write to a socket or pipe whose reader went away fails with EPIPE instead of ending the
// process. Every program calls this first.
void ignore_broken_pipe_signal();

}  // namespace zephrakon::platform
