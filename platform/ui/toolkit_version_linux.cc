/*
 * Joins the version numbers GTK's functions return at run time: 3, 24 and 1 give "3.24.1".
 */
#include "platform/ui/toolkit_version.h"

#include <gtk/gtk.h>

namespace zephrakon::platform {

std::string toolkit_version()
{
    return std::to_string(gtk_get_major_version()) + "." + std::to_string(gtk_get_minor_version()) + "." +
        std::to_string(gtk_get_micro_version());
}

}  // namespace zephrakon::platform
