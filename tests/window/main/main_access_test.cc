/*
 * Drives MainAccess through a fake window that records what it is asked to do. Actions are queued
 * by element id and cause one posted message; run_actions then looks each id up in a newly built
 * tree and performs it if the element still allows it. Reads go through a cached tree, which lasts
 * until mark_stale. The last test compares the trees of a left-to-right and a right-to-left
 * language.
 */
#include "window/main/main_access.h"

#include <gtest/gtest.h>

namespace zephrakon::window {
namespace {

namespace access = window::access;

// A main window of two rows whose actions are recorded; a performed toggle of the first switch
// disables the second row's, as a window busy with the first project might.
class FakeMain final : public MainAccessHost {
public:
    // A row is pushed before its rectangle is computed, so the size is already 1 for the first:
    // blog spans 140 to 200 and shop 200 to 260.
    FakeMain()
    {
        snapshot.state = window::ConnectionState::connected;
        snapshot.projects_ok = true;
        for (const char* name : {"blog", "shop"}) {
            snapshot.projects.push_back({});
            snapshot.projects.back().name = name;
            rows.push_back({});
            rows.back().name = name;
            rows.back().row = {0, 80 + 60 * static_cast<int>(rows.size()), 500,
                               140 + 60 * static_cast<int>(rows.size())};
            rows.back().switch_rect = {440, rows.back().row.top + 10, 480, rows.back().row.top + 30};
        }
    }

    MainElementInputs element_inputs() override
    {
        // Counts the trees that get built, since each build asks for the inputs once. The tests
        // tell a cached tree from a new one by this number.
        ++builds;
        MainElementInputs in;
        in.metrics = {800, 600, 96, 120};
        // The inputs point into this object, so it has to outlive every use of what is returned
        // here.
        in.snapshot = &snapshot;
        in.list.view = list_view_rect(in.metrics);
        in.list.rows = &rows;
        in.list.projects = &snapshot.projects;
        in.list.marks = &marks;
        in.list.language = language;
        in.list.connected = true;
        in.list.service_ready = true;
        in.list.busy = busy;
        return in;
    }
    // Stands for a window that can refuse actions for a while, which is asked when the queue runs
    // and not just when an action is queued.
    bool takes_element_actions() const override { return taking; }
    void perform_element_action(const access::UiElement& element, access::ElementAction) override
    {
        performed.push_back(element.id);
        if (element.id == "row/blog/switch")
            busy.insert("shop");
    }
    // Only counts the message. Nothing runs by itself, so a test calls run_actions where the
    // window would handle it.
    void post_element_actions() override { ++posts; }
    bool window_has_focus() const override { return true; }

    window::Snapshot snapshot;
    std::vector<RowLayout> rows;
    ListMarks marks;
    std::set<std::string> busy;
    window::UiLanguage language = window::UiLanguage::english;
    bool taking = true;
    int posts = 0;
    int builds = 0;
    std::vector<std::string> performed;
};

// An action is judged by the state at its turn, not by the state when it was queued. With a single
// tree for the whole queue, the toggle of shop would still find its switch enabled.
TEST(MainAccessTest, QueuedActionsRunInOrderEachAgainstAFreshTree)
{
    FakeMain host;
    MainAccess main(host);
    main.queue_action("row/blog/switch", access::ElementAction::toggle);
    main.queue_action("row/shop/switch", access::ElementAction::toggle);
    main.queue_action("top/settings", access::ElementAction::invoke);
    EXPECT_EQ(host.posts, 1) << "one message runs the whole queue";
    const int builds = host.builds;
    main.run_actions();
    // The first toggle made the second row busy: its switch was disabled when its turn came.
    EXPECT_EQ(host.performed, (std::vector<std::string>{"row/blog/switch", "top/settings"}));
    // Three actions, three builds: the refused one needed a fresh tree too, to find out that its
    // switch was disabled.
    EXPECT_EQ(host.builds, builds + 3);

    host.performed.clear();
    host.taking = false;  // a modal dialog opened meanwhile
    main.queue_action("top/settings", access::ElementAction::invoke);
    main.run_actions();
    EXPECT_TRUE(host.performed.empty());
    // The earlier run emptied the queue, so the next action posts a new message. A queue that
    // still counted as posted would leave this at 1.
    EXPECT_EQ(host.posts, 2);
}

TEST(MainAccessTest, TheTreeIsBuiltAgainOnlyAfterAMessageMarkedItStale)
{
    FakeMain host;
    MainAccess main(host);
    ASSERT_NE(main.element_tree(), nullptr);
    (void)main.element_tree();
    EXPECT_EQ(host.builds, 1);
    main.mark_stale();
    // Asks for the tree twice, yet the count rises by one: the first call clears the stale mark
    // and the second gets the cached tree.
    EXPECT_EQ(main.element_tree()->child_ids(access::element_index_by_id(*main.element_tree(), "list")),
              (std::vector<std::string>{"row/blog", "row/shop"}));
    EXPECT_EQ(host.builds, 2);
}

TEST(MainAccessTest, ARightToLeftTreeHasItsRectanglesWhereTheScreenShowsThem)
{
    FakeMain host;
    MainElementInputs in = host.element_inputs();
    const access::ElementTree left = screen_element_tree(in);
    // Nothing but the language changes, so a difference between the two trees can come from
    // mirroring alone.
    in.list.language = window::UiLanguage::arabic;
    const access::ElementTree right = screen_element_tree(in);
    ASSERT_EQ(left.elements().size(), right.elements().size());
    for (std::size_t i = 0; i < left.elements().size(); ++i) {
        const access::UiElement& l = left.elements()[i];
        const access::UiElement& r = right.elements()[i];
        SCOPED_TRACE(l.id);
        EXPECT_EQ(r.id, l.id);
        EXPECT_EQ(r.parent, l.parent);
        // An element without a rectangle keeps it empty; mirroring it would give it a place on the
        // screen.
        EXPECT_EQ(r.rect, l.rect.empty() ? l.rect : window_pixels(in.metrics, l.rect, true));
    }
    const access::UiElement* settings = element_at(right, element_index_by_id(right, "top/settings"));
    ASSERT_NE(settings, nullptr);
    EXPECT_LT(settings->rect.right, 400) << "the settings button sits on the left in Arabic";
    // Looks the button up by a point just inside its mirrored corner, so finding an element by
    // point must use the same coordinates as the rectangles.
    EXPECT_EQ(element_at(right, right.element_at_point(settings->rect.left + 2, settings->rect.top + 2))->id,
              "top/settings");
}

}  // namespace
}  // namespace zephrakon::window
