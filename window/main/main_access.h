#pragma once

#include <string>
#include <string_view>

#include "platform/ui/native_window.h"
#include "window/access/access_platform_link.h"
#include "window/access/element_action_queue.h"
#include "window/access/window_access.h"
#include "window/main/main_elements.h"

// The main window's side of the screen-reader bridge: the element tree clients read (rebuilt
// when a message may have changed the screen), the refresh after each paint that turns the
// differences into events, and the queue through which clients act on the window. UI thread only.
namespace zephrakon::window {

// What the element tree and its actions need of the main window.
class MainAccessHost {
public:
    virtual ~MainAccessHost() = default;
    // The window's state as the tree builder reads it, the rows laid out now.
    [[nodiscard]] virtual MainElementInputs element_inputs() = 0;
    // The window exists, isn't quitting and no modal dialog is over it.
    [[nodiscard]] virtual bool takes_element_actions() const = 0;
    // Does what a click on the element's target does (for focus: moves the keyboard focus there).
    virtual void perform_element_action(const window::access::UiElement& element,
                                        window::access::ElementAction action) = 0;
    // Posts the window the message that runs the queued actions.
    virtual void post_element_actions() = 0;
    [[nodiscard]] virtual bool window_has_focus() const = 0;
};

class MainAccess final : public window::access::AccessSource, private window::access::ElementActionRunner {
public:
    explicit MainAccess(MainAccessHost& host)
        : host_(host)
    {
    }
    MainAccess(const MainAccess&) = delete;
    MainAccess& operator=(const MainAccess&) = delete;
    ~MainAccess() override { detach(); }

    // With the window's WM_CREATE: the drawing area lists the tree's elements from now on.
    void attach(platform::NativeWindow& window);
    // With its WM_DESTROY: every object handed out turns defunct, nothing is raised any more.
    void detach();
    // Any message may have changed what the screen shows: the next read builds the tree again.
    void mark_stale() { stale_ = true; }
    // After each paint: while a client listens, the changes since the last reported tree are
    // raised, then its new announcements.
    void refresh();
    // The posted message's work: the queued actions, each against a tree built just before it.
    void run_actions();
    // Reads out a notice once (an error interrupts).
    void announce(std::string_view text, bool error);

    [[nodiscard]] const window::access::ElementTree* element_tree() override;
    void queue_action(const std::string& id, window::access::ElementAction action) override;
    void set_scroll_percent(const std::string&, double) override { }
    [[nodiscard]] bool has_keyboard_focus() const override { return host_.window_has_focus(); }
    [[nodiscard]] bool takes_actions() const override { return host_.takes_element_actions(); }

    // What the platform's bridge reads, for tests that act as a screen reader does.
    [[nodiscard]] platform::AccessibleTree& platform_tree() { return link_; }

private:
    [[nodiscard]] bool can_run() override { return host_.takes_element_actions(); }
    [[nodiscard]] const window::access::ElementTree& rebuild_tree() override;
    void perform(const window::access::UiElement& element, window::access::ElementAction action) override;

    MainAccessHost& host_;
    window::access::WindowAccess access_;
    window::access::AccessPlatformLink link_{access_};
    window::access::ElementActionQueue queue_;
    window::access::ElementTree cache_;     // what element_tree answers
    bool stale_ = true;                     // cache_ must be built again before it is read
    window::access::ElementTree reported_;  // the last tree whose changes were raised
    bool has_reported_ = false;
};

// The tree with every rectangle where the screen shows it: mirrored in a right-to-left language,
// whose painters draw the left-to-right layout mirrored.
[[nodiscard]] window::access::ElementTree screen_element_tree(const MainElementInputs& inputs);

// A copy of the tree with each rectangle mirrored across a client area of the metrics' width.
[[nodiscard]] window::access::ElementTree mirrored_element_tree(const window::access::ElementTree& tree,
                                                                const MainMetrics& metrics);

}  // namespace zephrakon::window
