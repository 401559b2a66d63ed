#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/accessible_tree.h"
#include "window/access/access_events.h"
#include "window/access/window_access.h"

// The link between a window's automation core and the platform's screen-reader bridge: it
// answers the bridge's questions through the window's providers and passes the window's events on
// to the bridge. A member of the window beside its WindowAccess; UI thread only.
namespace zephrakon::window::access {

class AccessPlatformLink final : public platform::AccessibleTree, public AccessEvents {
public:
    // `access` must outlive the link.
    explicit AccessPlatformLink(WindowAccess& access)
        : access_(access)
    {
    }

    // Puts the window's parts under its drawing area; the link is the window's events sink from
    // then on (attach the WindowAccess with it). Null detaches.
    void set_surface(std::unique_ptr<platform::AccessibleSurface> surface) { surface_ = std::move(surface); }

    [[nodiscard]] std::optional<platform::AccessibleNode> node(std::string_view id) override;
    [[nodiscard]] std::vector<std::string> children(std::string_view id) override;
    [[nodiscard]] std::optional<std::string> parent(std::string_view id) override;
    [[nodiscard]] std::optional<std::string> edit_control_place(std::int32_t control_id) override;
    [[nodiscard]] std::optional<std::string> at_point(int x, int y) override;
    [[nodiscard]] bool act(std::string_view id, platform::AccessibleAction action) override;
    [[nodiscard]] bool select(std::string_view id) override;
    [[nodiscard]] bool focus(std::string_view id) override;

    void raise(const AccessEvent& event) override;
    [[nodiscard]] bool clients_listening() const override;

private:
    [[nodiscard]] const ElementTree* tree() const;

    WindowAccess& access_;                                  // the window's automation core
    std::unique_ptr<platform::AccessibleSurface> surface_;  // the platform's side; null while unset
};

// The platform role of an element: one to one where the platform has the role.
[[nodiscard]] platform::AccessibleRole platform_role(const UiElement& element, bool has_selectable_child);

}  // namespace zephrakon::window::access
