// The first-run page and the update bar as a screen reader finds them through the automation
// core: names, states, targets and the announcements of each step.
#include "window/firstrun/first_run_elements.h"

#include <gtest/gtest.h>

#include "tests/support/sample_first_run_page.h"
#include "tests/window/access/fake_access_window.h"
#include "tests/window/shell/fake_text_measure.h"
#include "window/access/access_element.h"
#include "window/access/window_access.h"
#include "window/firstrun/first_run_layout.h"

namespace zephrakon::window {
namespace {

using access::AccessElement;
using access::AccessProperty;
using access::AccessValue;
using nlohmann::json;

class FirstRunElementsTest : public ::testing::Test {
protected:
    // Lays the page out and hands its tree to the automation core.
    void publish(int language_choice = 2)
    {
        // The rows come first because both the layout and the element inputs are made from them.
        rows_ = page_.download_states();
        page_.state().layout = first_run_layout(page_, rows_, {900, 700, 96, 0}, fonts_, measure_);
        // The inputs hold pointers to the page and the rows, which are therefore members and not
        // temporaries. The folder given here is separate from the one in the page state.
        FirstRunElementInputs in{&page_, &rows_, language_choice, false, true, "/home/u/Zephrakon"};
        // A test may publish twice. Without this reset the second page would be added behind the
        // first, and lookups by id would keep finding the old elements.
        window_.tree = {};
        first_run_elements(window_.tree, in);
        window_.tree.link_children();
        // Attaching again replaces the bridge, so elements made before a second publish stop
        // answering and the root has to be asked for anew.
        access_.attach(&window_, &events_);
        // A failed assertion here returns from publish alone; the calling test carries on with its
        // own checks.
        ASSERT_TRUE(access_.root().has_value());
    }
    AccessValue property(const std::string& id, AccessProperty property)
    {
        // Makes a new element from the current bridge for each lookup, so it keeps working after a
        // second publish. It returns the value and leaves the status out, so a refused lookup
        // shows up as a wrong value.
        return AccessElement(access_.bridge(), id).property(property).value;
    }

    // Must stay ahead of the two references below, which bind to its members; members are
    // initialised in the order they are declared.
    test::SampleFirstRunPage sample_{UiLanguage::english, 2};
    Snapshot& snapshot_ = sample_.snapshot;
    FirstRunPage& page_ = sample_.page;
    std::vector<DownloadRow> rows_;
    UiFonts fonts_;
    test::FakeTextMeasure measure_;
    access::FakeAccessWindow window_;
    access::RecordingEvents events_;
    // Declared last, so it is destroyed first, while the window and the sink it was attached to
    // still exist.
    access::WindowAccess access_;
};

TEST_F(FirstRunElementsTest, LanguageStepOffersTheFourLanguages)
{
    publish();
    EXPECT_EQ(property("first-run", AccessProperty::name), AccessValue{std::string("Welcome to Zephrakon")});
    EXPECT_EQ(property("first-run/lang/0", AccessProperty::name), AccessValue{std::string("Same as the system")});
    EXPECT_EQ(property("first-run/lang/0", AccessProperty::help_text), AccessValue{std::string("English now")});
    // publish passes 2 as the chosen language, so lang/2 is the selected one and its neighbour is
    // not.
    EXPECT_TRUE(AccessElement(access_.bridge(), "first-run/lang/2").is_selected().value);
    EXPECT_FALSE(AccessElement(access_.bridge(), "first-run/lang/1").is_selected().value);
    EXPECT_EQ(property("first-run/lang/3", AccessProperty::size_of_set), AccessValue{4});
    EXPECT_EQ(property("first-run/next", AccessProperty::name), AccessValue{std::string("Next")});
    EXPECT_EQ(property("first-run/step/0", AccessProperty::name), AccessValue{std::string("Language")});
    EXPECT_EQ(window_.tree.announcements,
              (std::vector<access::Announcement>{{"step", "Step 1 of 3, Language", false}}));
    // Invoking puts the action into the window's queue under the element's id. The step itself
    // does not change here, since the fake window just records the request.
    EXPECT_EQ(AccessElement(access_.bridge(), "first-run/next").invoke(), access::AccessStatus::ok);
    ASSERT_EQ(window_.actions.size(), 1u);
    EXPECT_EQ(window_.actions[0].first, "first-run/next");
    EXPECT_EQ(window_.tree.elements()[static_cast<std::size_t>(window_.tree.index_of("first-run/next"))].target,
              (access::ElementTarget{45, -1, {}}));
}

TEST_F(FirstRunElementsTest, RuntimesStepNamesTheOffersAndTheDownloads)
{
    FirstRunState& state = page_.state();
    state.step = 1;
    state.list_state = RuntimeListState::shown;
    // nginx comes without a size, while PHP has 31457280 bytes, which is 30 times 1048576 and
    // gives the "30 MB" in its name below.
    state.choices = runtime_choices(json{
        {"list", json::object()},
        {"available",
         {{{"name", "php"}, {"version", "8.5.2"}, {"size", 31457280}}, {{"name", "nginx"}, {"version", "1.27.3"}}}}});
    state.ticks = default_runtime_ticks(state.choices);
    publish();
    EXPECT_EQ(property("first-run/offer/php", AccessProperty::name),
              AccessValue{std::string("PHP 8.5, newest, 30 MB")});
    EXPECT_TRUE(AccessElement(access_.bridge(), "first-run/offer/nginx").toggle_on().value);
    // nginx is ticked and disabled at once: it is part of the downloads and the user cannot take
    // it out.
    EXPECT_EQ(property("first-run/offer/nginx", AccessProperty::is_enabled), AccessValue{false});
    EXPECT_EQ(property("first-run/step/0", AccessProperty::name), AccessValue{std::string("Language, done")});
    EXPECT_EQ(window_.tree.announcements.front().text, "Step 2 of 3, Runtimes");

    // From here the same page is built a second time with the downloads running, so the offers
    // give way to download rows with their own ids.
    state.downloads_started = true;
    state.requests = runtime_install_list(state.choices, state.ticks);
    // The job has to carry the requested version to be matched to the PHP row. 1048576 of 4194304
    // bytes is a quarter, hence the 25.0 expected from the progress element.
    snapshot_.downloads = {{9, "php", "8.5.2", "downloading", 1048576, 4194304}};
    // Finished jobs are filed by runtime name, and the row's announcement is named after it too,
    // "row/nginx".
    state.finished_jobs["nginx"] = {"failed", "no space left"};
    state.ca_state = CaStepState::trusted;
    state.ca_browsers = "Chromium, Firefox";
    publish();
    EXPECT_EQ(property("first-run/download/php", AccessProperty::name),
              AccessValue{std::string("PHP 8.5.2, Downloading…")});
    EXPECT_EQ(property("first-run/download/php", AccessProperty::help_text),
              AccessValue{std::string("Downloading… 1 MB of 4 MB")});
    EXPECT_DOUBLE_EQ(AccessElement(access_.bridge(), "first-run/download/php/progress").range_value().value, 25.0);
    EXPECT_EQ(property("first-run/download/php/cancel", AccessProperty::name),
              AccessValue{std::string("Cancel, PHP 8.5.2")});
    // The running download is not announced, while the failure is, and it alone is marked
    // important. The step line is in the tree again with the same id and text, which
    // new_announcements would treat as already said.
    EXPECT_EQ(window_.tree.announcements,
              (std::vector<access::Announcement>{
                  {"step", "Step 2 of 3, Runtimes", false},
                  {"row/nginx", "nginx 1.27.3, Failed: no space left", true},
                  {"trust", "Added to Chromium, Firefox. Projects open at https://name.localhost.", false}}));
}

TEST_F(FirstRunElementsTest, ReadyStepSummarisesAndOffersTheCards)
{
    page_.state().step = 2;
    // This flag selects the sentence about a project offering what it needs, in place of the one
    // pointing to the settings.
    page_.state().downloads_skipped = true;
    // Differs on purpose from the folder publish passes in: the summary element below reads the
    // passed one, the announcement at the end reads this one.
    page_.state().projects_folder = "/home/u/Sites";
    publish();
    EXPECT_EQ(property("first-run/summary/runtimes", AccessProperty::name),
              AccessValue{std::string("Runtimes, Nothing downloaded yet; a project offers what it needs.")});
    EXPECT_EQ(property("first-run/summary/folder", AccessProperty::name),
              AccessValue{std::string("New projects go in, /home/u/Zephrakon")});
    EXPECT_EQ(
        property("first-run/create", AccessProperty::help_text),
        AccessValue{std::string("Start from a template: PHP app, ZephCMS, WordPress, Node app, Python app and more.")});
    EXPECT_EQ(property("first-run/next", AccessProperty::name), AccessValue{std::string("Go to Zephrakon")});
    EXPECT_EQ(window_.tree.announcements.back(),
              (access::Announcement{"folder", "New projects go in, /home/u/Sites", false}));
}

TEST(UpdateBarElementsTest, BarReadsItsStateAndButtons)
{
    // The bar is built on the host, so the host is declared first and outlives it.
    test::QuietFirstRunHost host(UiLanguage::english, 2);
    UpdateBar bar(host);
    client::UpdateStatus status;
    status.state = client::UpdateState::downloading;
    status.version = "0.2.0";
    status.size = 4194304;
    status.done = 1048576;
    (void)bar.take_status(status, false, 0, "2026-12-27", UiLanguage::english);
    UiFonts fonts;
    test::FakeTextMeasure measure;
    // The status is taken before the layout, so the bar is laid out for the downloading state and
    // its elements are made after that.
    bar.lay_out(1100, 96, fonts, measure, UiLanguage::english);
    access::FakeAccessWindow window;
    update_bar_elements(window.tree, bar, UiLanguage::english);
    window.tree.link_children();
    access::RecordingEvents events;
    access::WindowAccess core;
    core.attach(&window, &events);
    ASSERT_TRUE(core.root().has_value());
    EXPECT_EQ(AccessElement(core.bridge(), "update").property(AccessProperty::name).value,
              AccessValue{std::string("Downloading Zephrakon 0.2.0")});
    // 1048576 of 4194304 bytes done is 25 percent.
    EXPECT_DOUBLE_EQ(AccessElement(core.bridge(), "update/progress").range_value().value, 25.0);
    EXPECT_EQ(AccessElement(core.bridge(), "update/cancel").invoke(), access::AccessStatus::ok);
    EXPECT_EQ(window.actions.size(), 1u);
    // While the download runs the bar offers cancelling, and the "update/now" button must be
    // absent from the tree, not just disabled.
    EXPECT_EQ(window.tree.index_of("update/now"), -1);
}

}  // namespace
}  // namespace zephrakon::window
