/*
 * Turns a runtime's id into the name shown to users by searching a small fixed table.
 */
#include "window/shell/runtime_display_name.h"

#include <array>
#include <utility>

namespace zephrakon::window {

std::string runtime_display_name(std::string_view id)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> RuntimeDisplayNames{{
        {"php", "PHP"},
        {"mariadb", "MariaDB"},
        {"node", "Node.js"},
        {"composer", "Composer"},
        {"python", "Python"},
        {"phpmyadmin", "phpMyAdmin"},
        {"apache", "Apache"},
    }};
    for (const auto& [runtime, name] : RuntimeDisplayNames) {
        // The comparison is case-sensitive: "node" gives "Node.js", but "Node" matches no entry
        // and comes back as "Node".
        if (runtime == id)
            return std::string(name);
    }
    return std::string(id);
}

}  // namespace zephrakon::window
