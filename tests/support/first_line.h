#pragma once

#include <string>

namespace zephrakon::test {

// The first line a child writes to the descriptor (a bus's address), without its line end; empty
// when none comes within 20 s or the descriptor ends first.
[[nodiscard]] std::string read_first_line(int fd);

}  // namespace zephrakon::test
