#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "window/access/access_source.h"

// The actions clients asked of a window, waiting for the window's own loop: first in, first out,
// each checked again against a tree built just before it runs. UI thread only.
namespace zephrakon::window::access {

struct QueuedElementAction {
    std::string id;
    ElementAction action = ElementAction::invoke;
};

// What a run needs of the window.
class ElementActionRunner {
public:
    virtual ~ElementActionRunner() = default;
    // The window still exists and isn't quitting.
    [[nodiscard]] virtual bool can_run() = 0;
    // The tree as the previous action left the screen, rebuilt now.
    [[nodiscard]] virtual const ElementTree& rebuild_tree() = 0;
    // Acts on an element that is still there and may take the action.
    virtual void perform(const UiElement& element, ElementAction action) = 0;
};

class ElementActionQueue {
public:
    // Appends the action; true when the caller must post the window the message that runs the
    // queue (the queue was empty and no run is under way).
    [[nodiscard]] bool push(std::string id, ElementAction action);

    // Runs every action, also those queued meanwhile, each against a freshly built tree. An
    // action whose element went, or is disabled (for anything but focus), or can't be seen (for
    // invoke, toggle and expand), is dropped; all are dropped once the window can't run them. A
    // run started from inside a run returns at once.
    void run(ElementActionRunner& runner);

    [[nodiscard]] std::size_t size() const { return actions_.size(); }

private:
    std::deque<QueuedElementAction> actions_;  // waiting, oldest first
    bool running_ = false;                     // a run is under way: no post for new entries
};

}  // namespace zephrakon::window::access
