/*
 * Tests a project name against the limits of a host name label, one rule at a time, and returns
 * the first broken rule's message.
 */
#include "core/project_name.h"

namespace zephrakon::core {

std::optional<std::string> check_project_name(std::string_view name)
{
    if (name.empty())
        return "the name is empty";
    if (name.size() >= 64)
        return "the name is longer than 63 characters";
    for (char c : name)
        if (!(c >= 'a' && c <= 'z') && !(c >= '0' && c <= '9') && c != '-')
            return "the name may use only a-z, 0-9 and - (it becomes <name>.localhost)";
    // front() and back() need at least one character, which the first check ensures.
    if (name.front() == '-' || name.back() == '-')
        return "the name can't start or end with -";
    // This prefix marks punycode labels in host names.
    if (name.starts_with("xn--"))
        return "the name can't start with xn--";
    return std::nullopt;
}

bool is_phpmyadmin_name(std::string_view name)
{
    return name == "phpmyadmin";
}

}  // namespace zephrakon::core
