// When the first-run page opens and the texts of its rail, footer and certificate step.
#include "window/firstrun/first_run_texts.h"

#include <gtest/gtest.h>

namespace zephrakon::window {
namespace {

// Checks the functions that decide whether the first-run page opens and choose its words, each
// called with plain values and no page or host. The decision tests go through the inputs that open
// the page or keep it closed. The footer and certificate tests run over tables whose row names
// appear in a failure through SCOPED_TRACE. Expected texts are compared whole, so a change of
// wording has to be made here too.
TEST(FirstRunTextsTest, OnlyOneForcesThePage)
{
    EXPECT_TRUE(first_run_forced(std::string("1")));
    for (const char* value : {"1 ", "01", "true", ""}) {
        SCOPED_TRACE(value);
        EXPECT_FALSE(first_run_forced(std::string(value)));
    }
    EXPECT_FALSE(first_run_forced(std::nullopt));
}

// A runtime counts as installed only once it has a version, so empty_lists is treated like none.
// Any one of an installed version, a count of 1 or the second flag keeps the page closed, and the
// first flag outweighs all three at once.
TEST(FirstRunTextsTest, OpensForANewUserOnly)
{
    const RuntimeInfo none;
    const RuntimeInfo empty_lists = {{"php", {}}, {"nginx", {}}};
    const RuntimeInfo one = {{"php", {}}, {"nginx", {"1.27.3"}}};
    EXPECT_TRUE(first_run_wanted(false, false, none, 0));
    EXPECT_TRUE(first_run_wanted(false, false, empty_lists, 0));
    EXPECT_FALSE(first_run_wanted(false, false, one, 0));
    EXPECT_FALSE(first_run_wanted(false, false, none, 1));
    EXPECT_FALSE(first_run_wanted(false, true, none, 0));
    EXPECT_TRUE(first_run_wanted(true, true, one, 3));
}

// Steps count from 0 and labels from 1. A step before the current one swaps its number for a tick:
// with step 1 current, step 0 gets the tick while 1 and 2 read "2" and "3".
TEST(FirstRunTextsTest, RailMarksThePassedSteps)
{
    EXPECT_EQ(first_run_rail_label(0, 1, UiLanguage::english), "\u2713 Language");
    EXPECT_EQ(first_run_rail_label(1, 1, UiLanguage::english), "2 Runtimes");
    EXPECT_EQ(first_run_rail_label(2, 1, UiLanguage::english), "3 Ready");
    EXPECT_EQ(first_run_rail_label(2, 0, UiLanguage::arabic), "3 جاهز");
}

TEST(FirstRunTextsTest, FooterOfEachStep)
{
    struct Row {
        const char* name;
        int step;
        RuntimeListState list;
        bool started;
        bool back, without, primary;
        UiTextId text;
        bool semibold, note;
    };
    using L = RuntimeListState;
    // Started downloads outweigh the list's state: a failed list then offers Next and not Skip for
    // now. While the list loads the primary button is off but going on without downloads stays
    // possible, so a slow service can't hold the user up. Step 3 doesn't exist and must give a
    // footer with everything off.
    const Row rows[] = {
        {"language", 0, L::not_asked, false, false, false, true, UiTextId::next, true, true},
        {"downloads started", 1, L::failed, true, true, false, true, UiTextId::next, true, false},
        {"list failed", 1, L::failed, false, true, false, true, UiTextId::skip_now, true, false},
        {"choices", 1, L::shown, false, true, true, true, UiTextId::download_continue, true, true},
        {"loading", 1, L::loading, false, true, true, false, UiTextId::next, false, false},
        {"ready", 2, L::shown, true, false, false, true, UiTextId::go_zephrakon, false, true},
        {"past the end", 3, L::shown, true, false, false, false, UiTextId::next, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FirstRunFooter footer = first_run_footer(row.step, row.list, row.started);
        EXPECT_EQ(footer.back, row.back);
        EXPECT_EQ(footer.without_download, row.without);
        EXPECT_EQ(footer.primary, row.primary);
        EXPECT_EQ(footer.primary_text, row.text);
        EXPECT_EQ(footer.primary_semibold, row.semibold);
        EXPECT_EQ(footer.note, row.note);
    }
}

TEST(FirstRunTextsTest, CertificateStepNamesTheBrowsers)
{
    using S = CaStepState;
    struct Row {
        const char* name;
        S state;
        const char* error;
        const char* browsers;
        const char* expected;
    };
    // Empty strings choose other sentences here: trusted without browser names speaks of the
    // browsers in general, and a failure without a reason gets a fixed one, so no text ends in a
    // bare colon.
    const Row rows[] = {
        {"adding", S::adding, "", "",
         "Zephrakon's certificate is being added to your browsers, for https without warnings."},
        {"trusted with the browsers", S::trusted, "", "Chromium, Firefox",
         "Added to Chromium, Firefox. Projects open at https://name.localhost."},
        {"trusted before", S::trusted, "", "",
         "Your browsers trust Zephrakon's certificate. Projects open at https://name.localhost."},
        {"failed", S::failed, "certutil failed", "",
         "The certificate wasn't added: certutil failed. Try again in Settings → Ports & HTTPS."},
        {"failed without a reason", S::failed, "", "",
         "The certificate wasn't added: the certificate can't be read. Try again in Settings → Ports & HTTPS."},
        {"none", S::none, "", "", "Not trusted: projects open on http. Trust it any time in Settings → Ports & HTTPS."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ca_trust_text(row.state, row.error, row.browsers, UiLanguage::english), row.expected);
    }
    // In Arabic the browser name and the address stand between U+202A and U+202C, which keep them
    // left to right inside the right-to-left sentence. The English texts above have no such marks.
    EXPECT_EQ(ca_trust_text(S::trusted, "", "Chromium", UiLanguage::arabic),
              "أُضيفت إلى \u202AChromium\u202C. تُفتح المشاريع على \u202Ahttps://name.localhost\u202C.");
    // Due only while nothing is known of the certificate and the flag is unset; either one changed
    // is enough to stop the request.
    EXPECT_TRUE(ca_status_request_due(S::none, false));
    EXPECT_FALSE(ca_status_request_due(S::none, true));
    EXPECT_FALSE(ca_status_request_due(S::trusted, false));
    // An empty error means that the list came but had nothing to offer, so the text differs from
    // that of a failed request.
    EXPECT_EQ(runtime_list_error_text("", UiLanguage::english), "The list has nothing for this computer.");
    EXPECT_EQ(runtime_list_error_text("no list", UiLanguage::english), "Couldn't get the list of runtimes: no list");
}

}  // namespace
}  // namespace zephrakon::window
