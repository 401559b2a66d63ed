#include "window/access/element_action_queue.h"

namespace zephrakon::window::access {
namespace {

// Whether the element may still take the action now that its turn has come.
bool may_take(const UiElement& element, ElementAction action)
{
    if (action == ElementAction::focus)
        return true;
    if (!element.enabled)
        return false;
    const bool clicks =
        action == ElementAction::invoke || action == ElementAction::toggle || action == ElementAction::expand;
    return !(clicks && element.offscreen);
}

}  // namespace

bool ElementActionQueue::push(std::string id, ElementAction action)
{
    const bool post = actions_.empty() && !running_;
    actions_.push_back({std::move(id), action});
    return post;
}

void ElementActionQueue::run(ElementActionRunner& runner)
{
    if (running_)
        return;
    running_ = true;
    while (!actions_.empty()) {
        const QueuedElementAction next = std::move(actions_.front());
        actions_.pop_front();
        if (!runner.can_run()) {
            actions_.clear();
            break;
        }
        const ElementTree& tree = runner.rebuild_tree();
        const UiElement* element = element_at(tree, element_index_by_id(tree, next.id));
        if (element != nullptr && may_take(*element, next.action))
            runner.perform(*element, next.action);
    }
    running_ = false;
}

}  // namespace zephrakon::window::access
