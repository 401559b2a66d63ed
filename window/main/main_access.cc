#include "window/main/main_access.h"

#include "window/access/announcement.h"
#include "window/access/tree_diff.h"

namespace zephrakon::window {

namespace access = window::access;

access::ElementTree mirrored_element_tree(const access::ElementTree& tree, const MainMetrics& metrics)
{
    return access::mirrored_element_tree(tree, metrics.width);
}

access::ElementTree screen_element_tree(const MainElementInputs& inputs)
{
    access::ElementTree built = main_element_tree(inputs);
    if (!is_rtl(inputs.list.language))
        return built;
    return mirrored_element_tree(built, inputs.metrics);
}

void MainAccess::attach(platform::NativeWindow& window)
{
    access_.attach(this, &link_);
    link_.set_surface(platform::AccessibleSurface::create(window, link_));
    stale_ = true;
}

void MainAccess::detach()
{
    link_.set_surface(nullptr);
    access_.detach();
    reported_ = {};
    has_reported_ = false;
    stale_ = true;
}

const access::ElementTree* MainAccess::element_tree()
{
    if (stale_) {
        cache_ = screen_element_tree(host_.element_inputs());
        stale_ = false;
    }
    return &cache_;
}

const access::ElementTree& MainAccess::rebuild_tree()
{
    stale_ = true;
    return *element_tree();
}

void MainAccess::refresh()
{
    if (!link_.clients_listening()) {
        reported_ = {};
        has_reported_ = false;
        return;
    }
    const access::ElementTree& current = rebuild_tree();
    if (has_reported_) {
        access_.raise_changes(access::diff_element_trees(reported_, current));
        for (const access::Announcement& said : access::new_announcements(reported_, current))
            access_.announce(said.text, said.error ? access::Urgency::important : access::Urgency::ordinary, said.id);
    } else {
        access_.raise_changes(access::arrival_changes(current));
    }
    reported_ = current;
    has_reported_ = true;
}

void MainAccess::queue_action(const std::string& id, access::ElementAction action)
{
    if (queue_.push(id, action))
        host_.post_element_actions();
}

void MainAccess::run_actions()
{
    queue_.run(*this);
}

void MainAccess::perform(const access::UiElement& element, access::ElementAction action)
{
    host_.perform_element_action(element, action);
}

void MainAccess::announce(std::string_view text, bool error)
{
    access_.announce(text, error ? access::Urgency::important : access::Urgency::ordinary, "");
}

}  // namespace zephrakon::window
