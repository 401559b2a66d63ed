/*
 * Drives the queue through a fake runner that records what it is asked to perform. A test pushes
 * pairs of id and action, then calls run, which takes a newly built tree from the runner for each
 * action and looks the id up there. The result of push tells the caller whether to post a run: it
 * is true when the queue was empty and no run is under way.
 */
#include "window/access/element_action_queue.h"

#include <functional>

#include <gtest/gtest.h>

namespace zephrakon::window::access {
namespace {

// A window whose screen changes as it acts: each action may change the state the next tree is
// built from.
class FakeRunner : public ElementActionRunner {
public:
    // Each call uses up one run, so with runs_left at 1 the first call allows an action and the
    // second refuses.
    bool can_run() override { return runs_left-- > 0; }
    const ElementTree& rebuild_tree() override
    {
        // The count ends up in the recorded strings. A skipped action still costs a build, so it
        // shows as a gap in the numbers.
        ++builds;
        tree = ElementTree();
        for (const auto& [id, flags] : state) {
            UiElement element;
            element.id = id;
            element.enabled = flags.first;
            element.offscreen = flags.second;
            tree.add(-1, element);
        }
        tree.link_children();
        return tree;
    }
    // The element belongs to the current tree and lasts until the next rebuild. The callback may
    // change state freely, since that reaches the tree only when it is built again.
    void perform(const UiElement& element, ElementAction action) override
    {
        performed.push_back(element.id + " " + std::to_string(static_cast<int>(action)) + " after build " +
                            std::to_string(builds));
        if (on_perform)
            on_perform(element.id);
    }

    std::vector<std::pair<std::string, std::pair<bool, bool>>> state;  // id, (enabled, offscreen)
    ElementTree tree;
    int builds = 0;
    int runs_left = 100;
    std::vector<std::string> performed;
    std::function<void(const std::string&)> on_perform;
};

TEST(ElementActionQueueTest, RunsInOrderEachAgainstAFreshTree)
{
    ElementActionQueue queue;
    FakeRunner runner;
    runner.state = {{"top/new", {true, false}}, {"row/a/switch", {true, false}}};
    // Pressing "top/new" opens the wizard: the switch is then disabled.
    runner.on_perform = [&](const std::string& id) {
        if (id == "top/new")
            runner.state[1].second.first = false;
    };
    EXPECT_TRUE(queue.push("top/new", ElementAction::invoke));
    EXPECT_FALSE(queue.push("row/a/switch", ElementAction::toggle));
    EXPECT_FALSE(queue.push("row/a/switch", ElementAction::focus));
    EXPECT_FALSE(queue.push("gone", ElementAction::invoke));
    queue.run(runner);
    // Build 1 serves the invoke, which disables the switch. Build 2 finds the switch disabled and
    // drops the toggle, yet build 3 still performs the focus (4) on it. The id "gone" is in no
    // tree and leaves no record.
    EXPECT_EQ(runner.performed, (std::vector<std::string>{"top/new 0 after build 1", "row/a/switch 4 after build 3"}));
    EXPECT_EQ(queue.size(), 0u);
    EXPECT_TRUE(queue.push("top/new", ElementAction::invoke));  // empty again: post anew
}

TEST(ElementActionQueueTest, HiddenElementsAreNotClicked)
{
    ElementActionQueue queue;
    FakeRunner runner;
    runner.state = {{"row/c/switch", {true, true}}, {"row/c", {true, true}}};
    (void)queue.push("row/c/switch", ElementAction::toggle);
    (void)queue.push("row/c/switch", ElementAction::invoke);
    (void)queue.push("row/c", ElementAction::select);
    (void)queue.push("row/c", ElementAction::scroll_into_view);
    queue.run(runner);
    // Toggle and invoke use up builds 1 and 2 and are dropped because the switch is offscreen.
    // Select (2) and scroll_into_view (5) still go through for an offscreen row.
    EXPECT_EQ(runner.performed, (std::vector<std::string>{"row/c 2 after build 3", "row/c 5 after build 4"}));
}

TEST(ElementActionQueueTest, ActionsQueuedDuringARunJoinItAndAWindowGoingDropsThem)
{
    ElementActionQueue queue;
    FakeRunner runner;
    runner.state = {{"a", {true, false}}, {"b", {true, false}}};
    runner.on_perform = [&](const std::string& id) {
        if (id == "a") {
            EXPECT_FALSE(queue.push("b", ElementAction::invoke));  // no post while running
            queue.run(runner);                                     // a nested run returns at once
        }
    };
    (void)queue.push("a", ElementAction::invoke);
    queue.run(runner);
    EXPECT_EQ(runner.performed, (std::vector<std::string>{"a 0 after build 1", "b 0 after build 2"}));

    runner.performed.clear();
    // The callback is still set, so performing "a" queues one more "b". The second can_run then
    // refuses, and the three actions left are dropped; if they stayed, the next push would return
    // false and no run would be posted.
    runner.runs_left = 1;
    (void)queue.push("a", ElementAction::invoke);
    (void)queue.push("b", ElementAction::invoke);
    (void)queue.push("a", ElementAction::invoke);
    queue.run(runner);
    EXPECT_EQ(runner.performed.size(), 1u);
    EXPECT_EQ(queue.size(), 0u);
}

}  // namespace
}  // namespace zephrakon::window::access
