#pragma once

#include <string>
#include <string_view>

namespace zephrakon::test {

// A ZEPHRAKON_INSTANCE value that no other test, in this process or any other on the machine,
// uses: `tag` (a-z, 0-9, '-'; keep it short), the process id and a counter, at most 37 characters
// so that "zephrakond-" + the value is a valid instance name.
[[nodiscard]] std::string unique_instance_value(std::string_view tag);

}  // namespace zephrakon::test
