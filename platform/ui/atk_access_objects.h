#pragma once

#include <string>

#include <gtk/gtk.h>

#include "platform/ui/accessible_tree.h"

// The ATK objects behind a window's drawn parts: the drawing area's own accessible, which lists
// them as its children, and one object per element id, whose every answer is read from the
// window's tree when asked. Internal to platform/ui; UI thread only.
namespace zephrakon::platform {

class AtkAccessSurface;

// What an element object knows besides the tree: where to ask and for which id.
struct AtkElementData {
    AtkAccessSurface* surface = nullptr;  // null once defunct
    std::string id;
    bool announcement = false;  // a notification made to be read out, not a drawn part
    bool important = false;     // an announcement that interrupts
    std::string name;           // the text the last get_name answered, kept alive for ATK
    std::string description;    // the same for get_description
    std::string key_binding;    // the same for the click's key binding
};

// The interfaces an element object offers, fixed when it is made.
enum AtkElementInterfaces : unsigned {
    AtkWithAction = 1,
    AtkWithSelection = 2,
    AtkWithValue = 4,
    AtkWithText = 8,
};

[[nodiscard]] unsigned element_interfaces(const AccessibleNode& node);

// A new element object (one reference, owned by the caller) of the type for `interfaces`.
[[nodiscard]] AtkObject* make_element_object(AtkAccessSurface* surface, const std::string& id, unsigned interfaces);

// The object's data; null for an object that isn't an element object.
[[nodiscard]] AtkElementData* element_data(AtkObject* object);

// The GtkDrawingArea whose accessible lists the drawn parts of the surface set on it.
[[nodiscard]] GtkWidget* access_drawing_area_new();

// The GtkOverlay above a drawing area whose accessible leaves out the edit lines that the
// area's surface reads among its drawn parts.
[[nodiscard]] GtkWidget* access_layer_new();

// Puts the surface on the area (null removes it); the area's accessible then answers from it.
void set_area_surface(GtkWidget* area, AtkAccessSurface* surface);

[[nodiscard]] AtkRole atk_role_of(AccessibleRole role);

}  // namespace zephrakon::platform
