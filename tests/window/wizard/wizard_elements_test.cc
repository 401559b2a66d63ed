// The new-project wizard as a screen reader finds it through the automation core: the steps, the
// template cards, the version choices, the buttons and what is announced.
#include "window/wizard/wizard_elements.h"

#include <gtest/gtest.h>

#include "tests/window/access/fake_access_window.h"
#include "tests/window/shell/fake_text_measure.h"
#include "tests/window/wizard/fake_wizard_host.h"
#include "window/access/access_element.h"
#include "window/access/window_access.h"

namespace zephrakon::window {
namespace {

using access::AccessElement;
using access::AccessProperty;
using access::AccessValue;

// Holds a wizard flow over a fake host and a snapshot, and shows its element tree to the
// automation core through a fake window. A test drives flow_ or changes snapshot_, calls
// publish(), and then asks by element id. An element looked up before that belongs to the earlier
// tree.
class WizardElementsTest : public ::testing::Test {
protected:
    test::FakeHost host_;
    Snapshot snapshot_ = test::connected_snapshot();
    // Built after the host and the snapshot it is given. Tests change snapshot_ in place
    // afterwards and expect the flow to go by the new content.
    WizardFlow flow_{host_, snapshot_};
    UiFonts fonts_;
    test::FakeTextMeasure measure_;
    access::FakeAccessWindow window_;
    access::RecordingEvents events_;
    access::WindowAccess access_;

    void lay_out()
    {
        // Text is measured by the fake, so the layout doesn't depend on the fonts of the machine.
        WizardGeometry g{1000, 700, 96, false, &measure_, &fonts_, host_.lang};
        flow_.set_layout(lay_out_wizard(g, flow_.inputs()));
    }
    // Lays the wizard out and hands its tree to the automation core.
    void publish(const std::string& name = "")
    {
        // The elements come from the flow's current layout, so it is made anew in case the step
        // has changed since the last time.
        lay_out();
        // Starting from an empty tree keeps elements and announcements of an earlier publish() out
        // of this one. That is why said() returns just what the latest call announced.
        window_.tree = {};
        wizard_elements(window_.tree,
                        {&flow_, &snapshot_.create_job, snapshot_.state == ConnectionState::connected, name, 96});
        // The children are linked once all elements are in, and before the core is attached and
        // starts to ask for them.
        window_.tree.link_children();
        access_.attach(&window_, &events_);
        ASSERT_TRUE(access_.root().has_value());
    }
    AccessValue property(const std::string& id, AccessProperty property)
    {
        return AccessElement(access_.bridge(), id).property(property).value;
    }
    [[nodiscard]] std::vector<std::string> said() const
    {
        std::vector<std::string> texts;
        // Each text is put after its id, so a test checks both what is said and under which id.
        for (const auto& each : window_.tree.announcements)
            texts.push_back(each.id + ": " + each.text);
        return texts;
    }
};

TEST_F(WizardElementsTest, TheTemplateStepListsTheCardsAndItsButtons)
{
    flow_.open_wizard();
    publish();
    EXPECT_EQ(property("wizard", AccessProperty::name), AccessValue{std::string("New project")});
    EXPECT_EQ(property("wizard/step/0", AccessProperty::name), AccessValue{std::string("Template")});
    // Three steps, because the template chosen at the start, blog, has versions to pick. With the
    // static template there are two.
    EXPECT_EQ(window_.tree.child_ids(window_.tree.index_of("wizard/steps")).size(), 3u);
    EXPECT_EQ(property("wizard/title", AccessProperty::name), AccessValue{std::string("What are you building?")});
    EXPECT_TRUE(AccessElement(access_.bridge(), "wizard/card/blog").is_selected().value);
    EXPECT_FALSE(AccessElement(access_.bridge(), "wizard/card/static").is_selected().value);
    // Invoking a card succeeds at once but goes to the window as an action under the element's id.
    // The fake window just records it.
    EXPECT_EQ(AccessElement(access_.bridge(), "wizard/card/static").invoke(), access::AccessStatus::ok);
    ASSERT_FALSE(window_.actions.empty());
    EXPECT_EQ(window_.actions.back().first, "wizard/card/static");
    const auto& card = window_.tree.elements()[static_cast<std::size_t>(window_.tree.index_of("wizard/card/static"))];
    // The 1 is the card's index, the same one that chooses the static template in WizardHit::card.
    EXPECT_EQ(card.target, (access::ElementTarget{23, 1, {}}));
    for (const char* id : {"wizard/add-folder", "wizard/cancel", "wizard/next"})
        EXPECT_GE(window_.tree.index_of(id), 0) << id;
    // index_of() gives a negative number for an id that isn't in the tree: the first step has no
    // Back.
    EXPECT_LT(window_.tree.index_of("wizard/back"), 0);
    EXPECT_EQ(said(), (std::vector<std::string>{"step: Step 1 of 3, Template"}));
}

TEST_F(WizardElementsTest, ATemplateWithoutVersionsHasTwoStepsAndTheFolderNamesTheProjectFolder)
{
    flow_.open_wizard();
    // Card 1 is the static template, which has no versions. The name step is therefore its last,
    // and the button there reads "Create".
    flow_.activate({WizardHit::card, 1});
    flow_.primary();
    publish("shop");
    EXPECT_EQ(window_.tree.child_ids(window_.tree.index_of("wizard/steps")).size(), 2u);
    EXPECT_EQ(property("wizard/step/0", AccessProperty::name), AccessValue{std::string("Template, done")});
    EXPECT_EQ(property("wizard/next", AccessProperty::name), AccessValue{std::string("Create")});
    EXPECT_EQ(property("wizard/folder", AccessProperty::help_text),
              AccessValue{std::string("The project folder: /home/u/Zephrakon/shop")});
    // A capital letter makes the name invalid, so the help text shows "…" in place of a folder
    // that couldn't be made.
    publish("Shop");
    EXPECT_EQ(property("wizard/folder", AccessProperty::help_text),
              AccessValue{std::string("The project folder: /home/u/Zephrakon/…")});
}

TEST_F(WizardElementsTest, TheVersionsAndTheMakingStepReadTheirChoicesLogAndOutcome)
{
    flow_.open_wizard();
    // The first primary() goes from the template to the name, the second from the name to the
    // versions.
    flow_.primary();
    lay_out();
    flow_.primary();
    publish();
    EXPECT_EQ(AccessElement(access_.bridge(), "wizard/field/php").value().value, "8.3");
    lay_out();
    flow_.primary();
    // The job's outcome is written straight into the snapshot, as if the service had reported it
    // after the creation was asked for.
    snapshot_.create_job.state = "failed";
    snapshot_.create_job.error = "The folder exists";
    // Two equal lines on purpose: a log line's id is its text with a running number, so they
    // become "done#0" and "done#1" and stay apart.
    snapshot_.create_job.log = {"$ composer install", "done", "done"};
    snapshot_.create_job.ended = true;
    publish();
    EXPECT_EQ(property("wizard/line", AccessProperty::name), AccessValue{std::string("The folder exists")});
    EXPECT_GE(window_.tree.index_of("wizard/log/done#0"), 0);
    EXPECT_GE(window_.tree.index_of("wizard/log/done#1"), 0);
    // Making the project isn't counted as a step of its own, so the announcement still says step 3
    // of 3. The outcome follows as a second one with the error text in it.
    EXPECT_EQ(said(),
              (std::vector<std::string>{"step: Step 3 of 3, Versions",
                                        "made: Couldn't make the project: The folder exists"}));
    flow_.close();
    flow_.open_wizard();
    // The order matters: a wizard opens only while connected, so the state changes after
    // open_wizard().
    snapshot_.state = ConnectionState::connecting;  // the service went after the wizard opened
    publish();
    const auto& elements = window_.tree.elements();
    // Adding a folder needs the service and is disabled without it, while Cancel must still lead
    // out.
    EXPECT_FALSE(elements[static_cast<std::size_t>(window_.tree.index_of("wizard/add-folder"))].enabled);
    EXPECT_TRUE(elements[static_cast<std::size_t>(window_.tree.index_of("wizard/cancel"))].enabled);
}

}  // namespace
}  // namespace zephrakon::window
