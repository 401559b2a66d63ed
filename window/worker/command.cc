#include "window/worker/command.h"

namespace zephrakon::window {

std::string on_label(std::string_view name)
{
    return "on\n" + std::string(name);
}

std::string keep_label(std::string_view name)
{
    return "keep\n" + std::string(name);
}

std::string install_label(std::string_view label)
{
    return "install\n" + std::string(label);
}

std::string use_label(std::string_view name, std::string_view key)
{
    return "use\n" + std::string(name) + "\n" + std::string(key);
}

std::string remove_runtime_key(std::string_view name, std::string_view version)
{
    return "remove-runtime\n" + std::string(name) + "\n" + std::string(version);
}

std::string default_label(std::string_view name)
{
    return "default\n" + std::string(name);
}

bool is_first_run_label(std::string_view label)
{
    return label == "_firstrun";
}

bool is_settings_label(std::string_view label)
{
    return label.starts_with("_settings/");
}

}  // namespace zephrakon::window
