// The setup library's windows on a real display (Xvfb): a package installed through the wizard's
// pages with real clicks and keys, then removed through the uninstall window.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/installer/install_places.h"
#include "platform/installer/package_builder.h"
#include "platform/installer/package_install.h"
#include "platform/installer/product_record.h"
#include "platform/ui/synthetic_input.h"
#include "platform/ui/window_messages.h"
#include "setup/accepted_licence.h"
#include "setup/setup_window.h"
#include "setup/uninstall_window.h"
#include "tests/platform/ui/display_fixture.h"
#include "tests/support/environment_guard.h"
#include "tests/support/reader_display.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"
#include "window/uninstall/uninstall_choice_records.h"

namespace zephrakon::setup {
namespace {

// Each test gets its own temporary folder with HOME inside it. The packages are built there, and
// the installs, records and accepted licence are looked for under that HOME, so tests don't see
// each other's results.
class SetupWindows : public test::DisplayTest {
protected:
    SetupWindows()
    {
        environment_.set("HOME", (temp_ / "home").string());
        // In the XDG convention these variables win over the defaults under HOME. One inherited
        // from the session would send files outside the temporary folder, and the checks on home()
        // would look in the wrong place.
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            environment_.unset(name);
        std::filesystem::create_directories(temp_ / "home");
    }

    // A package of two small programs; its zeph says no service runs, once `zeph_waits_for` (under
    // HOME) exists when that is given.
    std::filesystem::path package(const std::string& version, const std::string& zeph_waits_for = "")
    {
        std::vector<platform::PackageSource> files;
        for (const char* name : {"zeph", "Zephrakon"}) {
            // Only zeph gets the loop. With "go" it polls for $HOME/go every 0.05 s and exits with
            // 3 once the file is there; without a name it exits with 3 at once.
            const std::string wait = zeph_waits_for.empty() || std::string(name) != "zeph"
                ? ""
                : "while [ ! -e \"$HOME/" + zeph_waits_for + "\" ]; do sleep 0.05; done\n";
            // The folder carries the version, so a test that builds 0.3.0 and 0.4.0 doesn't
            // overwrite the sources of the first package with those of the second.
            const auto source =
                temp_.write("source-" + version + "/" + std::string(name), "#!/bin/sh\n" + wait + "exit 3\n");
            ::chmod(source.c_str(), 0755);
            files.push_back({name, source});
        }
        const auto output = temp_ / ("Zephrakon-" + version + "-x64.zpk");
        std::string error;
        // The upgrade code is the same for each version, while the product code is derived from it
        // and the version. That lets a lookup by upgrade code find whichever version is installed.
        // EXPECT is used because ASSERT can't return from a function that has a result.
        EXPECT_TRUE(test::kept(platform::build_package({platform::product_code_for(ZEPHRAKON_UPGRADE_CODE, version),
                                                        ZEPHRAKON_UPGRADE_CODE, version},
                                                       files, output),
                               error))
            << error;
        return output;
    }

    // What the setup entry hands the wizard for a first install of `package`.
    SetupState first_install(const std::filesystem::path& package)
    {
        // Relies on the constructor having set HOME already, so these default places are the ones
        // under home().
        const auto places = platform::default_install_places(std::nullopt);
        EXPECT_TRUE(places) << places.error();
        auto prepared = platform::PreparedPackage::prepare(package, places->staging_root);
        EXPECT_TRUE(prepared) << prepared.error();
        SetupState state;
        // Text and hash come from the same bytes, so the hash a test later finds recorded as
        // accepted belongs to the text the wizard was given.
        const auto licence = licence_bytes();
        state.licence_text.assign(licence.begin(), licence.end());
        state.licence_hash = licence_sha256_hex(licence);
        // These facts have to be read before the move below, which leaves `prepared` without its
        // manifest.
        state.package = {prepared->manifest().product_code, prepared->manifest().version,
                         prepared->manifest().total_size()};
        state.prepared = std::make_shared<const platform::PreparedPackage>(std::move(*prepared));
        state.places = *places;
        return state;
    }

    // Clicks with the pointer at the control's centre, so the window must be visible and settled
    // first. The ASSERT returns only from this helper: after a missing control the calling test
    // goes on to its next line.
    void click(WizardWindow& window, int id)
    {
        const auto centre = window.control_centre(id);
        ASSERT_TRUE(centre) << "no control " << id;
        platform::click_at(*window.window(), centre->first, centre->second);
    }

    std::filesystem::path home() const { return temp_ / "home"; }
    // Written out from HOME, so a lookup through it also checks where the default places put the
    // product records.
    std::filesystem::path wizard_products() const { return home() / ".local/share/zephrakon-installer/products"; }

    // Declared before environment_, so it's destroyed after it: the folder HOME points to still
    // exists while the guard is taken down.
    test::TempFolder temp_;
    test::EnvironmentGuard environment_;
};

// One run through both windows: the removal works on what the wizard really installed, and each
// path checked as present after the install is checked as gone at the end.
TEST_F(SetupWindows, InstallsThroughTheWizardAndRemovesThroughTheUninstallWindow)
{
    SetupState state = first_install(package("0.3.0"));
    // Copied now because `state` is moved into the wizard below, and these values are still needed
    // for the record, licence and removal checks.
    const std::string product_code = state.package.product_code;
    const std::string hash = state.licence_hash;
    const platform::InstallPlaces places = state.places;
    {
        // The block around the wizard destroys it before the uninstall window is made.
        SetupWindow wizard(SetupLanguage::english, std::move(state));
        const auto made = wizard.create_window(std::nullopt);
        ASSERT_TRUE(made) << made.error();
        ASSERT_TRUE(run_until([&] { return wizard.window()->visible(); }));
        settle();
        EXPECT_EQ(wizard.page(), SetupPage::licence);
        EXPECT_FALSE(wizard.control_enabled(SetupInstallButton));

        // The box enables Install; Enter presses it.
        click(wizard, SetupAcceptBox);
        ASSERT_TRUE(run_until([&] { return wizard.control_enabled(SetupInstallButton); }));
        // Tab has to move from the box to Install. Install takes no focus while it's disabled, as
        // the reader's listing below shows, so the wait above must come before these keys.
        wizard.window()->focus();
        platform::press_key(*wizard.window(), platform::VK_TAB);
        platform::press_key(*wizard.window(), platform::VK_RETURN);
        // The error page ends the wait too. A failed install then stops at the next line with the
        // page's texts in the message, not with a bare timeout.
        ASSERT_TRUE(run_until([&] { return wizard.page() == SetupPage::done || wizard.page() == SetupPage::error; }));
        ASSERT_EQ(wizard.page(), SetupPage::done) << testing::PrintToString(wizard.page_texts());
        // The result is already set when the done page shows; the check after Finish makes sure
        // that closing doesn't change it.
        EXPECT_EQ(wizard.result(), 0u);
        EXPECT_TRUE(std::filesystem::is_regular_file(home() / ".local/lib/zephrakon/zeph"));
        EXPECT_TRUE(std::filesystem::is_symlink(home() / ".local/bin/zeph"));
        EXPECT_TRUE(std::filesystem::exists(home() / ".local/share/applications/zephrakon.desktop"));
        EXPECT_TRUE(std::filesystem::exists(platform::product_record_path(places.products_folder, product_code)));
        EXPECT_EQ(read_accepted_licence(), hash);

        // Untick "Open Zephrakon now", then Finish closes the window with the run's result.
        EXPECT_TRUE(wizard.is_checked(SetupOpenNowBox));
        // The box starts ticked, so one click clears it. Waiting for that keeps Finish from being
        // pressed while it's still ticked.
        click(wizard, SetupOpenNowBox);
        ASSERT_TRUE(run_until([&] { return !wizard.is_checked(SetupOpenNowBox); }));
        click(wizard, SetupFinishButton);
        ASSERT_TRUE(run_until([&] { return !wizard.window_exists(); }));
        EXPECT_EQ(wizard.result(), 0u);
    }

    // Without open arguments the window does the removal itself through start_removal. With them,
    // as in the hosted test below, it only reports the choice to its host.
    UninstallWindow uninstall(SetupLanguage::english, std::nullopt, "0.3.0");
    const auto made = uninstall.create_window(std::nullopt);
    ASSERT_TRUE(made) << made.error();
    // Goes straight to the progress page, so no choice or Remove button is clicked here. It takes
    // the places the wizard installed to, which is why they were copied before the move.
    uninstall.start_removal({product_code, "The programs were deleted.", "Your projects folder", "", ""}, places);
    EXPECT_EQ(uninstall.page(), UninstallPage::progress);
    // Waits for any page after progress, so a failed removal also ends the wait and prints its
    // texts below.
    ASSERT_TRUE(run_until([&] { return uninstall.page() != UninstallPage::progress; }));
    ASSERT_EQ(uninstall.page(), UninstallPage::removed) << testing::PrintToString(uninstall.page_texts());
    EXPECT_EQ(uninstall.result(), 0u);
    EXPECT_FALSE(std::filesystem::exists(home() / ".local/lib/zephrakon"));
    // is_symlink looks at the link itself. exists() would follow it and report false for a link
    // left behind, since its target has just been deleted.
    EXPECT_FALSE(std::filesystem::is_symlink(home() / ".local/bin/zeph"));
    EXPECT_FALSE(std::filesystem::exists(home() / ".local/share/applications/zephrakon.desktop"));
    EXPECT_FALSE(std::filesystem::exists(platform::product_record_path(places.products_folder, product_code)));
    // Escape is Close on the result page.
    settle();
    platform::press_key(*uninstall.window(), platform::VK_ESCAPE);
    ASSERT_TRUE(run_until([&] { return !uninstall.window_exists(); }));
}

// The installed zeph holds the update's worker (it asks whether the service runs) until the
// window was asked to close, so the cancel lands before the first file is touched.
TEST_F(SetupWindows, ClosingTheWindowDuringAnUpdateCancelsItAndTheInstalledVersionStaysWhole)
{
    // This version's zeph runs until $HOME/go exists, and that file is written only after the
    // cancel has been asked for.
    SetupState first = first_install(package("0.3.0", "go"));
    // Installed without a window, as only the update is under test. The file "go" isn't there yet,
    // so this install has to finish without waiting for zeph to exit.
    const auto installed =
        platform::install_prepared(*first.prepared, first.places, [](const platform::InstallerMessage&) { return 0; });
    ASSERT_EQ(installed, platform::InstallSucceeded);
    // The 0.3.0 script contains the wait loop and the 0.4.0 one doesn't, so comparing the text at
    // the end tells which version is in place.
    const auto before = test::read_text(home() / ".local/lib/zephrakon/zeph");
    SetupState state = first_install(package("0.4.0"));
    // first_install describes a new install. The kind and the installed product's code and version
    // turn it into an update from 0.3.0 to 0.4.0.
    state.kind = InstallKind::update;
    state.installed = InstalledProduct{first.package.product_code, "0.3.0"};
    // Gives up this test's hold on the first prepared package before the update runs.
    first.prepared.reset();

    SetupWindow wizard(SetupLanguage::english, std::move(state));
    // Chosen before the window is created. The confirm page has Install ready without the licence
    // box, so the click below needs no tick first.
    wizard.start_on_confirm();
    const auto made = wizard.create_window(std::nullopt);
    ASSERT_TRUE(made) << made.error();
    ASSERT_TRUE(run_until([&] { return wizard.window()->visible(); }));
    settle();
    click(wizard, SetupInstallButton);
    ASSERT_TRUE(run_until([&] { return wizard.page() == SetupPage::progress; }));
    // The window doesn't close during the run: the close asks to cancel.
    EXPECT_FALSE(wizard.request_close());
    // The refused close has the same effect as Cancel: the button is disabled, so it can't be
    // pressed a second time while the update is being undone.
    EXPECT_FALSE(wizard.control_enabled(SetupCancelButton));
    const auto texts = wizard.page_texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Cancelling: putting everything back as it was…"), texts.end());
    // Releases the waiting zeph. Written any earlier, it would let the update go on to replace
    // files before the cancel was asked for.
    temp_.write("home/go", "");
    ASSERT_TRUE(run_until([&] { return wizard.page() == SetupPage::error; }));
    // A cancelled run gives 1602, here from an update under way and in the next test from the
    // licence page. It's set while the error page shows and must still be there after the window
    // closes.
    EXPECT_EQ(wizard.result(), 1602u);
    const auto shown = wizard.page_texts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Setup was cancelled"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Nothing was changed: the Zephrakon you had is as it was."),
              shown.end());
    EXPECT_EQ(test::read_text(home() / ".local/lib/zephrakon/zeph"), before);
    // Looked up by upgrade code, which both versions share. A record left by the update would be
    // found as well, so the version has to be compared.
    const auto record = platform::find_related_product(wizard_products(), ZEPHRAKON_UPGRADE_CODE);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->version, "0.3.0");
    platform::press_key(*wizard.window(), platform::VK_RETURN);
    ASSERT_TRUE(run_until([&] { return !wizard.window_exists(); }));
    EXPECT_EQ(wizard.result(), 1602u);
}

TEST_F(SetupWindows, EscapeOnTheLicencePageCancelsAndInstallsNothing)
{
    SetupWindow wizard(SetupLanguage::english, first_install(package("0.3.0")));
    const auto made = wizard.create_window(std::nullopt);
    ASSERT_TRUE(made) << made.error();
    ASSERT_TRUE(run_until([&] { return wizard.window()->visible(); }));
    settle();
    // The window closes directly from this page, with no error page in between, because no run has
    // started that would have to be undone.
    platform::press_key(*wizard.window(), platform::VK_ESCAPE);
    ASSERT_TRUE(run_until([&] { return !wizard.window_exists(); }));
    EXPECT_EQ(wizard.result(), 1602u);
    EXPECT_FALSE(std::filesystem::exists(home() / ".local/lib/zephrakon"));
    EXPECT_EQ(read_accepted_licence(), "");
}

TEST_F(SetupWindows, TheHostedUninstallWindowReportsRemoveWithTheTickedChoicesAndKeepsTicksWhenSentAgain)
{
    // What the callbacks heard. They reach it through `context`, so it's declared before the
    // window and outlives it.
    struct Heard {
        std::vector<std::uint32_t> removes;
        int closed = 0;
    } heard;
    ZephrakonUninstallOpenArgs open{};
    // The braces above zero the fields this test doesn't set; `size` tells the window how large a
    // struct the caller filled in.
    open.size = sizeof open;
    open.context = &heard;
    // The lambdas capture nothing, as only such lambdas convert to plain function pointers; the
    // test's state comes back through `context`.
    open.on_remove = [](void* context, std::uint32_t bits) { static_cast<Heard*>(context)->removes.push_back(bits); };
    open.on_closed = [](void* context) { ++static_cast<Heard*>(context)->closed; };
    UninstallWindow window(SetupLanguage::english, open, "0.3.0");
    // The first number is the choice's bit and the fifth its tick. Databases starts ticked, so the
    // bits are 2, and the click on Runtimes makes them 1 + 2 = 3.
    ZephrakonUninstallChoice choices[] = {{1, 0, "Runtimes", "measuring...", 0, 0}, {2, 0, "Databases", "", 1, 0}};
    window.set_choices(choices);
    const auto made = window.create_window(std::nullopt);
    ASSERT_TRUE(made) << made.error();
    ASSERT_TRUE(run_until([&] { return window.window()->visible(); }));
    settle();

    click(window, UninstallFirstChoice);
    ASSERT_TRUE(run_until([&] { return window.choices().ticked_bits() == 3u; }));
    // Sent again with sizes and other ticks: the user's ticks stay, the details change.
    choices[0] = {1, 0, "Runtimes", "412 MB", 0, 0};
    choices[1] = {2, 0, "Databases", "38 MB", 0, 0};
    window.set_choices(choices);
    // Both choices were sent unticked this time. Had the new ticks been taken over, the bits would
    // be 0.
    EXPECT_EQ(window.choices().ticked_bits(), 3u);
    const auto texts = window.page_texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "412 MB"), texts.end());

    click(window, UninstallRemoveButton);
    ASSERT_TRUE(run_until([&] { return !heard.removes.empty(); }));
    // Comparing the whole list also checks that one click reports once: a second call would make
    // it {3, 3}.
    EXPECT_EQ(heard.removes, std::vector<std::uint32_t>{3u});
    // The host does the removing here, so the window stays on this page until show_message hands
    // it an outcome to show.
    EXPECT_EQ(window.page(), UninstallPage::progress);
    // The progress page can't be closed.
    EXPECT_FALSE(window.request_close());
    window.show_message("Zephrakon was removed", "Nothing else to do.", true);
    settle();
    platform::press_key(*window.window(), platform::VK_RETURN);
    ASSERT_TRUE(run_until([&] { return !window.window_exists(); }));
    // Counted, not just noted, so a second on_closed for the same window would fail.
    EXPECT_EQ(heard.closed, 1);
}

// The wizard's painted page as a screen reader reads it, on a display and buses of the test's own.
class SetupReader : public SetupWindows {
protected:
    // Runs once, before the suite's first test, and gives loop_ the reader's loop for the tests
    // below.
    static void SetUpTestSuite() { loop_ = test::reader_loop(); }
    // Replaces the inherited SetUp without calling it. A fatal failure here keeps the test's body
    // from running, so a reader that isn't ready is reported as that and not as wrong output.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(test::assert_reader_ready(loop_)); }
};

// The reader is a separate process that finds this one by its process id. It lists the page's
// elements first and then ticks the box through its accessible action, without a click or a key.
TEST_F(SetupReader, TheLicencePageReadsAsElementsAndTheAcceptBoxTicksThroughItsAction)
{
    SetupWindow wizard(SetupLanguage::english, first_install(package("0.3.0")));
    const auto made = wizard.create_window(std::nullopt);
    ASSERT_TRUE(made) << made.error();
    const auto output = temp_ / "reader.txt";
    auto reader =
        test::start_reader(ZEPHRAKON_SOURCE_DIR "/tests/setup/setup_reader.py", {std::to_string(::getpid())}, output);
    ASSERT_TRUE(reader);
    // The loop has to keep turning while the reader works, because this same process answers its
    // requests; a blocking wait would leave them unanswered. The end of the process says nothing
    // about success, so the output is compared next.
    ASSERT_TRUE(loop_->run_until([&] { return !reader->running(); }, std::chrono::seconds(90)));
    // Install is listed with no states because the list is made before the tick; "install enabled"
    // at the end is read after it. The temporary folder's path is compared as <temp>, as it
    // differs from run to run. The two scripts have only 17 bytes each, and such a small size
    // still shows as 1 KB.
    EXPECT_EQ(test::reader_output(output, temp_.path()), R"(heading Licence agreement [enabled] level 1
label Please read the terms before you install Zephrakon. [enabled]
check box I accept the terms of the licence agreement [focusable enabled]
label For you only, no administrator rights · 1 KB · <temp>/home/.local/lib/zephrakon. Runtimes are downloaded when Zephrakon first opens. [enabled]
push button Install []
push button Cancel [focusable enabled]
accept actions click,toggle
install enabled
accept checked
)");
    // The reader's own "accept checked" is matched against the wizard, so the action must have
    // changed its state and not only what it announces.
    EXPECT_TRUE(wizard.is_checked(SetupAcceptBox));
    EXPECT_TRUE(wizard.control_enabled(SetupInstallButton));
}

// The painted detail keeps the marks that make the path read left to right; its name doesn't.
TEST_F(SetupReader, AnArabicUninstallWindowNamesThePathsOfItsChoicesWithoutDirectionMarks)
{
    // The bits 1 tick only the first choice, which is why just one check box below reads as
    // checked.
    const auto items = window::uninstall_choice_items(window::UiLanguage::arabic, "/home/user/Zephrakon/projects",
                                                      "412 MB", "38 MB", window::UninstallTicks::from_bits(1));
    const auto choices = window::uninstall_choice_records(items);
    // Makes sure the marks, U+202A before the path and U+202C after it, are there to begin with.
    // Without them the reader's output would lack them anyway and prove nothing.
    ASSERT_NE(items[2].detail.find("\u202A/home/user/Zephrakon/projects\u202C"), std::string::npos);
    ZephrakonUninstallOpenArgs open{};
    open.size = sizeof open;
    UninstallWindow uninstall(SetupLanguage::arabic, open, "0.3.0");
    uninstall.set_choices(choices);
    const auto made = uninstall.create_window(std::nullopt);
    ASSERT_TRUE(made) << made.error();
    const auto output = temp_ / "reader.txt";
    // Takes the window's title as a second argument, from the same text table as the window, which
    // the licence page's test leaves out.
    auto reader = test::start_reader(
        ZEPHRAKON_SOURCE_DIR "/tests/setup/setup_reader.py",
        {std::to_string(::getpid()), std::string(setup_text(SetupLanguage::arabic, SetupText::uninstall_title))},
        output);
    ASSERT_TRUE(reader);
    ASSERT_TRUE(loop_->run_until([&] { return !reader->running(); }, std::chrono::seconds(90)));
    EXPECT_EQ(test::reader_output(output, temp_.path()), R"(heading إزالة Zephrakon [enabled] level 1
label يوقف Zephrakon مشاريعك، ثم يزيل البرنامج من هذا الحاسوب. [enabled]
label يُزال دائمًا: البرامج، ومدخل قائمة التطبيقات، والأمر zeph، والبدء عند تسجيل الدخول، وشهادة Zephrakon في متصفحاتك. [enabled]
label احذف أيضًا [enabled]
check box بيئات التشغيل المنزّلة وذاكرات التخزين المؤقت [focusable checked enabled]
label PHP وMariaDB وNode.js وPython وخوادم الويب · 412 MB. يمكن تنزيلها مجددًا. [enabled]
check box قواعد البيانات [focusable enabled]
label قاعدة بيانات كل مشروع · 38 MB. لا يمكن التراجع عن ذلك. [enabled]
check box مجلد المشاريع [focusable enabled]
label /home/user/Zephrakon/projects، يُنقل إلى سلة المهملات. لا تُمَسّ أبدًا المشاريع التي أضفتها من مجلدات أخرى. [enabled]
push button إزالة [focusable enabled]
push button إلغاء [focusable enabled]
)");
    uninstall.mark_closing();
}

}  // namespace
}  // namespace zephrakon::setup
