/*
 * Rewords only the shared sites' internal name; _phpmyadmin comes back unchanged.
 */
#include "core/names/site_names.h"

namespace zephrakon::core {

std::string site_user_name(std::string_view name)
{
    return name == SharedSiteName ? std::string("shared sites") : std::string(name);
}

}  // namespace zephrakon::core
