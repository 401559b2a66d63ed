#pragma once

#include <string_view>

// The product's version ("0.1.0"), the build's ZEPHRAKON_VERSION. It lives in one object of its
// own, so a second release of the same tree (the update tests' next version) is the programs
// linked again with only that object changed. Any thread.
namespace zephrakon::core {

// A view of a string literal: data() ends with a zero byte.
[[nodiscard]] std::string_view product_version();

}  // namespace zephrakon::core
