/*
 * Exercises the object that stands between a window and accessibility clients: when it raises
 * events, what it announces, how it numbers elements and when it refuses to answer. Attaching
 * connects it to a window and an event sink, but events start after a client has asked for the
 * root. Providers handed out earlier depend on the bridge they came from, so a new attach or a
 * call from another thread leaves them without an answer.
 */
#include "window/access/window_access.h"

#include <thread>

#include <gtest/gtest.h>

#include "tests/window/access/fake_access_window.h"

namespace zephrakon::window::access {
namespace {

ElementTree one_button(std::string name)
{
    ElementTree tree;
    UiElement button;
    button.id = "top/new";
    button.role = ElementRole::button;
    button.name = std::move(name);
    tree.add(-1, std::move(button));
    tree.link_children();
    return tree;
}

// The window and the events are declared before the access object that points to them, so they are
// built earlier and destroyed later than it. The constructor attaches but leaves asking for the
// root to the test.
struct Attached {
    FakeAccessWindow window;
    RecordingEvents events;
    WindowAccess access;
    Attached() { access.attach(&window, &events); }
};

TEST(WindowAccessTest, NothingIsRaisedBeforeAClientAskedForTheRoot)
{
    Attached a;
    a.window.tree = one_button("New");
    const std::vector<ElementChange> changes{{ElementChangeKind::name, "top/new", {}}};
    a.access.raise_changes(changes);
    a.access.announce("Saved", Urgency::ordinary, "");
    EXPECT_TRUE(a.events.lines.empty());
    ASSERT_TRUE(a.access.root().has_value());
    a.access.raise_changes(changes);
    a.access.announce("Saved", Urgency::ordinary, "");
    // One line of each kind shows that the earlier calls were dropped, not kept back and raised
    // once the root was asked for.
    EXPECT_EQ(a.events.lines,
              (std::vector<std::string>{"name [top/new] \"New\"", "say [] Zephrakon.Message \"Saved\""}));
}

TEST(WindowAccessTest, AnnouncesStrippedTextsWhileClientsListen)
{
    Attached a;
    ASSERT_TRUE(a.access.root().has_value());
    // The last argument becomes the activity, "Zephrakon.list" here, and an empty one becomes
    // "Zephrakon.Message". The marks U+2068 and U+2069 are taken out of the text.
    a.access.announce("\u2068my-site\u2069 is on", Urgency::ordinary, "list");
    a.access.announce("Couldn't save", Urgency::important, "");
    // An empty text raises nothing, even when it is important.
    a.access.announce("", Urgency::important, "step");
    a.events.listening = false;
    a.access.announce("Unheard", Urgency::important, "");
    EXPECT_EQ(a.events.lines,
              (std::vector<std::string>{"say [] Zephrakon.list \"my-site is on\"",
                                        "say [] Zephrakon.Message important \"Couldn't save\""}));
}

TEST(WindowAccessTest, ChangesForIdsTheTreeLacksRaiseNothing)
{
    Attached a;
    a.window.tree = one_button("New");
    ASSERT_TRUE(a.access.root().has_value());
    // Three ways to miss: an unknown id, a removal under an unknown parent, and a name change for
    // the empty id, which stands for the window itself.
    a.access.raise_changes({{ElementChangeKind::name, "gone", {}},
                            {ElementChangeKind::children, "gone", {{ChildEdit::removed, "gone/x", 0}}},
                            {ElementChangeKind::name, "", {}}});
    EXPECT_TRUE(a.events.lines.empty());
}

TEST(WindowAccessTest, RuntimeNumbersArePrunedOnlyWhenFarBeyondTheTree)
{
    // The tree has 20 elements in both cases. With 300 numbered ids the table shrinks to the one
    // id the tree still has; with 276 it is left whole, stale ids included.
    for (const auto& [entries, expected] : {std::pair{300, 1u}, std::pair{276, 276u}}) {
        SCOPED_TRACE(entries);
        Attached a;
        a.window.tree = one_button("New");
        for (UiElement extra; static_cast<int>(a.window.tree.elements().size()) < 20;)
            a.window.tree.add(-1, extra);  // 19 elements without an id, one with
        auto& bridge = *a.access.bridge();
        bridge.runtime_number("top/new");
        // Counting starts at 1 because "top/new" is already one entry, which makes the total
        // exactly the wanted number.
        for (int i = 1; i < entries; ++i)
            bridge.runtime_number("old/" + std::to_string(i));
        ASSERT_TRUE(a.access.root().has_value());
        a.access.raise_changes({});
        EXPECT_EQ(bridge.runtime_ids.size(), expected);
        // The id that stays must keep its first number; a new one would make the same button look
        // like another element to clients.
        EXPECT_EQ(bridge.runtime_number("top/new"), 1);
    }
}

TEST(WindowAccessTest, DetachedAndForeignThreadsGetNothing)
{
    Attached a;
    auto root = a.access.root();
    ASSERT_TRUE(root.has_value());
    // The root was fetched while the tree was empty. The button is still found through it below,
    // so the provider reads the window's current tree.
    a.window.tree = one_button("New");
    std::optional<AccessRootProvider> from_other;
    // Joining at once means the result is read after the other thread has ended, so the test has
    // no data race of its own.
    std::thread([&] { from_other = a.access.root(); }).join();
    EXPECT_FALSE(from_other.has_value());
    AccessStatus other_status = AccessStatus::ok;
    std::thread([&] { other_status = root->navigate(NavigateDirection::first_child).status; }).join();
    EXPECT_EQ(other_status, AccessStatus::element_not_available);
    ASSERT_NE(root->navigate(NavigateDirection::first_child).value, nullptr);
    const auto kept = root->navigate(NavigateDirection::first_child).value;

    a.access.attach(&a.window, &a.events);  // a second attach replaces the bridge
    // The same window and tree are attached again and the id still exists, yet the old provider is
    // refused, because it belongs to the replaced bridge.
    EXPECT_EQ(kept->property(AccessProperty::name).status, AccessStatus::element_not_available);
    EXPECT_EQ(root->navigate(NavigateDirection::first_child).status, AccessStatus::element_not_available);
    a.access.detach();
    EXPECT_FALSE(a.access.root().has_value());
    a.access.raise_changes({{ElementChangeKind::name, "top/new", {}}});
    EXPECT_TRUE(a.events.lines.empty());
}

}  // namespace
}  // namespace zephrakon::window::access
