// A program for the process tests. "exe <file>" writes where it runs from (and its sibling
// "zeph") into <file>; "fds <file>" writes where its standard descriptors lead and which others it
// was given; "exit <n>" ends with code n.
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "core/process_utilities.h"

namespace {

std::string descriptor_report()
{
    // Looked at before anything is opened here, so every descriptor found was inherited.
    std::string report;
    for (int fd = 0; fd <= 2; ++fd) {
        char target[256] = {};
        std::string link = "/proc/self/fd/" + std::to_string(fd);
        ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
        report += std::to_string(fd) + " " + (length > 0 ? std::string(target, length) : "closed") + "\n";
    }
    for (int fd = 3; fd < 1024; ++fd)
        if (::fcntl(fd, F_GETFD) >= 0)
            report += "extra " + std::to_string(fd) + "\n";
    return report;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string_view(argv[1]) == "exe") {
        std::ofstream out(argv[2]);
        out << zephrakon::core::running_exe_path().value_or("none").string() << '\n'
            << zephrakon::core::sibling_program_path("zeph").value_or("none").string() << '\n';
        return out ? 0 : 1;
    }
    if (argc == 3 && std::string_view(argv[1]) == "fds") {
        std::string report = descriptor_report();
        std::ofstream out(argv[2]);
        out << report << "session " << (::getsid(0) == ::getpid() ? "own" : "shared") << '\n';
        return out ? 0 : 1;
    }
    if (argc == 3 && std::string_view(argv[1]) == "exit")
        return std::atoi(argv[2]);
    return 99;
}
