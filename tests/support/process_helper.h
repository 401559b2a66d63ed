#pragma once

#include <filesystem>

namespace zephrakon::test {

// The helper program that process tests start. Its first argument picks what it does:
//   fds                 prints its open descriptors, blank-separated, ascending
//   env NAME...         prints NAME=value, or NAME! when unset, one per line
//   environment         prints its whole environment, one entry per line
//   args ARG...         prints each argument on its own line
//   cwd                 prints its current folder
//   exit N              exits with code N
//   signal N            kills itself with signal N
//   cat                 copies standard input to standard output
//   sleep               sleeps for a minute
//   grandchild FILE     starts a grandchild that writes its pid to FILE and sleeps; then sleeps too
//   orphan FILE         the same, but exits as soon as the grandchild's pid is in FILE
//   escapee FILE        like grandchild, but the grandchild leaves the process group first
//   into FILE MODE...   runs MODE with standard output written to FILE (for children whose
//                       output goes to /dev/null)
//   stdio               prints where descriptors 0, 1 and 2 led at start, one per line, then
//                       "session own" when it leads a session of its own, else "session shared"
//   signals             prints the SigBlk and SigIgn lines of /proc/self/status: the blocked and
//                       the ignored signals it started with
//   exe                 prints own_program_path and sibling_program_path("zeph"), one per line
[[nodiscard]] std::filesystem::path process_helper_path();

}  // namespace zephrakon::test
