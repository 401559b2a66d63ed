#pragma once

#include <string>

namespace zephrakon::core {

// Why a service call was refused: a snake_case code and an English message, passed on unchanged
// by handlers as the code and message of an error reply.
struct ServiceRefusal {
    std::string code;
    std::string message;
};

}  // namespace zephrakon::core
