/*
 * Changes environment variables and undoes the changes on destruction; set and unset both call
 * remember before they touch a variable.
 */
#include "tests/support/environment_guard.h"

#include <cstdlib>

namespace zephrakon::test {

EnvironmentGuard::~EnvironmentGuard()
{
    for (const auto& [name, value] : saved_) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
}

void EnvironmentGuard::remember(const std::string& name)
{
    // Keeps the first value: after set to "1" and then "2", the value from before "1" returns.
    if (saved_.contains(name))
        return;
    const char* value = std::getenv(name.c_str());
    // nullopt marks a variable that was unset, as distinct from an empty one.
    saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
}

void EnvironmentGuard::set(const std::string& name, const std::string& value)
{
    remember(name);
    ::setenv(name.c_str(), value.c_str(), 1);
}

void EnvironmentGuard::unset(const std::string& name)
{
    remember(name);
    ::unsetenv(name.c_str());
}

}  // namespace zephrakon::test
