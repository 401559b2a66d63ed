#include "tests/support/blocked_thread.h"

#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "tests/support/wait_until.h"

namespace zephrakon::test {
namespace {

// The state letter of /proc's record for one thread of this process: 'S' while it sleeps in a
// call it can be woken from, '?' when the record can't be read.
char thread_state(int thread_id)
{
    std::ifstream file("/proc/self/task/" + std::to_string(thread_id) + "/stat");
    std::stringstream text;
    text << file.rdbuf();
    // The name in parentheses may hold spaces; the state follows its closing parenthesis.
    std::string record = text.str();
    auto name_end = record.rfind(')');
    if (name_end == std::string::npos || name_end + 2 >= record.size())
        return '?';
    return record[name_end + 2];
}

}  // namespace

int current_thread_id()
{
    return static_cast<int>(::gettid());
}

bool wait_until_blocked(const std::atomic<int>& thread_id, std::chrono::milliseconds limit)
{
    return wait_until([&] { return thread_id != 0 && thread_state(thread_id) == 'S'; }, limit);
}

}  // namespace zephrakon::test
