#include "tests/support/unique_instance.h"

#include <atomic>
#include <unistd.h>

namespace zephrakon::test {

std::string unique_instance_value(std::string_view tag)
{
    static std::atomic<unsigned> counter{0};
    // At most 12 + 1 + 10 + 1 + 10 = 34 characters, so the cut below never takes digits from the
    // counter.
    std::string value =
        std::string(tag.substr(0, 12)) + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    return value.substr(0, 37);
}

}  // namespace zephrakon::test
