#include "platform/process/exec_program.h"

#include <cerrno>
#include <unistd.h>

#include "platform/process/argument_vector.h"

namespace zephrakon::platform {

int exec_program(const std::filesystem::path& program, const std::vector<std::string>& argv,
                 const std::vector<std::string>& environment)
{
    std::vector<char*> arguments = argument_vector(argv);
    std::vector<char*> entries = argument_vector(environment);
    ::execve(program.c_str(), arguments.data(), entries.data());
    return errno;
}

}  // namespace zephrakon::platform
