#pragma once

#include <string>
#include <vector>

namespace zephrakon::platform {

// The texts as the null-terminated pointer array that exec takes; valid while `texts` lives.
inline std::vector<char*> argument_vector(const std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (const std::string& text : texts)
        pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace zephrakon::platform
