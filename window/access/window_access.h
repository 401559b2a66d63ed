#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "window/access/access_bridge.h"
#include "window/access/access_root_provider.h"
#include "window/access/tree_diff.h"

// A window's link to the automation core: it makes the bridge its providers share, hands out the
// root provider, and turns tree changes and notices into events. A member of each window; UI
// thread only (calls from any other thread do nothing).
namespace zephrakon::window::access {

enum class Urgency : std::uint8_t { ordinary, important };

class WindowAccess {
public:
    WindowAccess() = default;
    WindowAccess(const WindowAccess&) = delete;
    WindowAccess& operator=(const WindowAccess&) = delete;
    ~WindowAccess() { detach(); }

    // Called when the window is made: a new bridge on the calling thread, replacing any earlier
    // one (whose providers then answer that their element is not available). Neither pointer is
    // owned; both must outlive the attachment.
    void attach(AccessSource* source, AccessEvents* events);

    // Called when the window goes: every provider still held answers that its element is not
    // available, and no event is raised any more.
    void detach();

    // The window's root provider, made on the first call: a client asked for the window. None
    // while detached or on another thread.
    [[nodiscard]] std::optional<AccessRootProvider> root();

    // Raises the events of the changes against the window's current tree; nothing before a
    // client has asked for the root. A change naming an id the current tree lacks raises
    // nothing.
    void raise_changes(const std::vector<ElementChange>& changes);

    // One notification: the text without direction controls, the activity as "Zephrakon." and
    // the activity text (or "Message"). Nothing for an empty text, before a client asked for the
    // root, or while no client listens.
    void announce(std::string_view text, Urgency urgency, std::string_view activity);

    [[nodiscard]] const std::shared_ptr<AccessBridge>& bridge() const { return bridge_; }

private:
    [[nodiscard]] bool can_raise() const;
    void prune_runtime_ids(const ElementTree& tree);
    void raise_change(const ElementTree& tree, const ElementChange& change);

    std::shared_ptr<AccessBridge> bridge_;  // null while detached
};

}  // namespace zephrakon::window::access
