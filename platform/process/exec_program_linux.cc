#include "platform/process/exec_program.h"

#include <cerrno>
#include <unistd.h>

namespace zephrakon::platform {
namespace {

std::vector<char*> pointers_to(const std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (const std::string& text : texts)
        pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

int exec_program(const std::filesystem::path& program, const std::vector<std::string>& argv,
                 const std::vector<std::string>& environment)
{
    std::vector<char*> arguments = pointers_to(argv);
    std::vector<char*> entries = pointers_to(environment);
    ::execve(program.c_str(), arguments.data(), entries.data());
    return errno;
}

}  // namespace zephrakon::platform
