#pragma once

#include <string>
#include <string_view>

// The message of a test that can't run because a Debian package is missing: scripts/setup installs
// every package the tests need, so a missing one is a broken set-up, reported as a failure.
namespace zephrakon::test {

// "Debian's <packages> isn't installed; scripts/setup installs it" ("them" for a list).
[[nodiscard]] std::string missing_package(std::string_view packages);

}  // namespace zephrakon::test
