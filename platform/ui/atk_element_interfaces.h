#pragma once

#include <gtk/gtk.h>

// The ATK interfaces of an element object: AtkComponent always, the others as the bits of
// AtkElementInterfaces say. Internal to platform/ui.
namespace zephrakon::platform {

void add_element_interfaces(GType type, unsigned interfaces);

}  // namespace zephrakon::platform
