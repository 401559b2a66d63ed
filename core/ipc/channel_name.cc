#include "core/ipc/channel_name.h"

#include "core/system/environment_variable.h"
#include "platform/channel/channel_socket.h"

namespace zephrakon::core::ipc {

bool is_valid_instance_name(std::string_view name)
{
    if (name.empty() || name.size() > 48)
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'))
            return false;
    return true;
}

std::string instance_name()
{
    std::string name(DefaultInstance);
    auto value = get_env_utf8("ZEPHRAKON_INSTANCE");
    if (!value || value->empty())
        return name;
    std::string candidate = name + "-" + *value;
    return is_valid_instance_name(candidate) ? candidate : name;
}

std::string channel_socket_name(std::string_view instance)
{
    return "zephrakon-" + std::to_string(platform::current_user_id()) + "-" + std::string(instance);
}

}  // namespace zephrakon::core::ipc
