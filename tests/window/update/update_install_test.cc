/*
 * Installs real packages into temporary folders through install_update, with an UpdateWorld whose
 * functions answer for the service, the lock, the window and the program's start. A run checks the
 * service's status and the package, waits for the window, stops the service and installs. It
 * leaves its step, error and progress in an UpdateBox, which the dialog procedure then shows. The
 * fixture counts stops and starts, so a test can tell how far a run got. The last tests read the
 * command line that starts an update.
 */
#include "window/update/update_install.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/installer/install_places.h"
#include "platform/installer/package_builder.h"
#include "platform/installer/package_contents.h"
#include "platform/installer/product_record.h"
#include "platform/ui/window_messages.h"
#include "tests/support/fake_dialog_host.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"
#include "window/update/update_arguments.h"
#include "window/update/update_dialog.h"

namespace zephrakon::window {
namespace {

constexpr const char* UpgradeCode = "{6A1B39D2-7C55-4E0A-9A63-2F1D7B8E4C10}";

// The members are public because the row lambdas reach them through an UpdateInstall& from outside
// the class.
class UpdateInstall : public ::testing::Test {
public:
    UpdateInstall()
    {
        std::filesystem::create_directory(temp_ / "staging");
        ::chmod((temp_ / "staging").c_str(), 0700);
        world_.places = platform::InstallPlaces{temp_ / "lib/zephrakon", temp_ / "bin", temp_ / "applications",
                                                temp_ / "products", temp_ / "staging"};
        // packaged() writes to package_ and puts that path in the status, so the name is set
        // first; reset() then copies ready_ into status_.
        package_ = main_package();
        ready_ = packaged(UpgradeCode, "0.2.0");
        reset();
    }

    std::string main_package() const { return (temp_ / "Zephrakon-0.2.0-x64.zpk").string(); }

    // Packages `version` of the line `upgrade_code` at package_: the service's status of it as
    // the update of 0.2.0 the list names.
    nlohmann::json packaged(const std::string& upgrade_code, const std::string& version)
    {
        const auto zeph = temp_.write("source/zeph", "zeph " + version);
        std::string error;
        EXPECT_TRUE(test::kept(
            platform::build_package({platform::product_code_for(upgrade_code, version), upgrade_code, version},
                                    {{"zeph", zeph}}, package_),
            error))
            << error;
        // The copy is made to learn the digest and the size. It is deleted at once, because the
        // tests later expect an empty staging folder.
        const auto copy = test::kept(platform::copy_package_privately(package_, temp_ / "staging"), error);
        EXPECT_TRUE(copy) << error;
        std::filesystem::remove(copy->file);
        // version stays 0.2.0 whatever was packaged: it is what the list names, and the run has to
        // compare the package with it.
        return {{"state", "ready"},
                {"sha256", copy->sha256},
                {"size", copy->size},
                {"file", package_},
                {"version", "0.2.0"}};
    }

    // The world of a run that goes through.
    void reset()
    {
        // Undoes what a row may have changed, such as the package's path, the installed product's
        // record, the status and the lock. world_.places is left as it is.
        package_ = main_package();
        std::filesystem::remove_all(world_.places.products_folder);
        status_ = ready_;
        window_looks_ = 0;
        // The first three looks, counted 0, 1 and 2, find the window open; the fourth finds it
        // closed.
        window_closes_after_ = 3;
        stop_error_.clear();
        stops_ = 0;
        starts_ = 0;
        world_.update_status = [this] { return std::optional<nlohmann::json>(status_); };
        world_.take_updating_lock = [] { return true; };
        world_.window_running = [this] { return window_looks_++ < window_closes_after_; };
        // No real waiting between two looks, so even a window that stays open costs the test no
        // time.
        world_.pause = [] {};
        world_.stop_service = [this]() -> base::Result<void> {
            ++stops_;
            if (!stop_error_.empty())
                return base::failed(stop_error_);
            return base::succeeded();
        };
        world_.start_program = [this]() -> base::Result<void> {
            ++starts_;
            return base::succeeded();
        };
    }

    void run()
    {
        // A new box for each run, as step and error would otherwise carry over. Dialog states that
        // point at the old box must not be used after this.
        box_ = std::make_unique<UpdateBox>();
        install_update(package_, UiLanguage::english, world_, *box_);
    }

    test::TempFolder temp_;
    UpdateWorld world_;
    std::string package_;
    nlohmann::json ready_;
    nlohmann::json status_;
    std::unique_ptr<UpdateBox> box_;
    int window_looks_ = 0;
    int window_closes_after_ = 3;
    std::string stop_error_;
    int stops_ = 0;
    int starts_ = 0;
};

TEST_F(UpdateInstall, InstallsTheCheckedPackageAfterTheWindowClosedAndTheServiceStopped)
{
    run();
    EXPECT_TRUE(box_->finished);
    EXPECT_FALSE(box_->failed) << box_->error;
    EXPECT_EQ(box_->step, 3);
    EXPECT_EQ(box_->permille, 1000);
    EXPECT_EQ(stops_, 1);
    EXPECT_EQ(starts_, 1);
    EXPECT_EQ(test::read_text(temp_ / "lib/zephrakon/zeph"), "zeph 0.2.0");
}

TEST_F(UpdateInstall, EachFailureNamesItsStepAndAChangedPackageStopsNothing)
{
    struct Row {
        const char* name;
        std::function<void(UpdateInstall&)> arrange;
        const char* error;
        int step;
        int stops;
    };
    // The status is checked strictly: a size of 3.0 is refused like the text "3", and so is 0.
    // Step 0 is the check of status and package. Step 1 covers the lock, the window and the
    // service, and only the last row gets as far as asking the service to stop.
    const Row rows[] = {
        {"still downloading", [](UpdateInstall& test) { test.status_["state"] = "downloading"; },
         "the update isn't ready any more; open Zephrakon and try Update now again", 0, 0},
        {"another package", [](UpdateInstall& test) { test.status_["file"] = "/elsewhere/Zephrakon-0.2.0-x64.zpk"; },
         "the update isn't ready any more; open Zephrakon and try Update now again", 0, 0},
        {"size as text", [](UpdateInstall& test) { test.status_["size"] = "3"; },
         "the update isn't ready any more; open Zephrakon and try Update now again", 0, 0},
        {"size as fraction", [](UpdateInstall& test) { test.status_["size"] = 3.0; },
         "the update isn't ready any more; open Zephrakon and try Update now again", 0, 0},
        {"no size", [](UpdateInstall& test) { test.status_.erase("size"); },
         "the update isn't ready any more; open Zephrakon and try Update now again", 0, 0},
        {"empty package", [](UpdateInstall& test) { test.status_["size"] = 0u; },
         "the update isn't ready any more; open Zephrakon and try Update now again", 0, 0},
        {"digest as number", [](UpdateInstall& test) { test.status_["sha256"] = 7; },
         "the update isn't ready any more; open Zephrakon and try Update now again", 0, 0},
        {"changed after the service checked it",
         [](UpdateInstall& test) { test.status_["sha256"] = std::string(64, '0'); },
         "the installer changed after it was checked, so it wasn't used", 0, 0},
        {"a version the list doesn't name", [](UpdateInstall& test) { test.status_["version"] = "0.3.0"; },
         "the installer isn't this update of Zephrakon, so it wasn't used", 0, 0},
        {"another product line",
         [](UpdateInstall& test) {
             // The package gets a file name of its own, so the good one stays for later rows. The
             // status fits it in digest, size and path, and only the product line is wrong.
             test.package_ = (test.temp_ / "other-line.zpk").string();
             test.status_ = test.packaged("{00000000-0000-0000-0000-000000000001}", "0.2.0");
         },
         "the installer isn't this update of Zephrakon, so it wasn't used", 0, 0},
        {"older than the installed version",
         [](UpdateInstall& test) {
             // 0.5.0 is recorded as installed and the package is 0.2.0, so installing would go
             // backwards. reset() deletes the record before the next row.
             ASSERT_TRUE(platform::write_product_record(test.world_.places.products_folder,
                                                        {platform::product_code_for(UpgradeCode, "0.5.0"),
                                                         UpgradeCode,
                                                         "0.5.0",
                                                         test.temp_ / "lib/zephrakon",
                                                         {},
                                                         {},
                                                         {}}));
         },
         "the installer isn't this update of Zephrakon, so it wasn't used", 0, 0},
        {"another run holds the lock",
         [](UpdateInstall& test) { test.world_.take_updating_lock = [] { return false; }; },
         "another update of Zephrakon is already running", 1, 0},
        {"the window stays", [](UpdateInstall& test) { test.window_closes_after_ = 1000; },
         "Zephrakon's window didn't close; close it and try Update now again", 1, 0},
        {"the service stays", [](UpdateInstall& test) { test.stop_error_ = "the service is still running"; },
         "Zephrakon's service didn't stop (the service is still running)", 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        reset();
        row.arrange(*this);
        run();
        EXPECT_TRUE(box_->failed);
        EXPECT_EQ(box_->error, row.error);
        EXPECT_EQ(box_->step, row.step);
        EXPECT_EQ(stops_, row.stops);
        // After a failure nothing is started, nothing is installed and no copy of the package is
        // left in staging.
        EXPECT_EQ(starts_, 0);
        EXPECT_FALSE(std::filesystem::exists(temp_ / "lib/zephrakon"));
        EXPECT_TRUE(std::filesystem::is_empty(temp_ / "staging"));
    }
}

// A run that fails once the installer has the package offers "Open the installer" beside Close;
// it opens only the package the service verified. A run that failed before offers only Close.
TEST_F(UpdateInstall, OpenTheInstallerIsOfferedOnceTheInstallerHadThePackageAndOpensOnlyTheVerifiedOne)
{
    (void)temp_.write("blocked", "a file where the programs' folder would go");
    // blocked is a plain file, so no folder can be made below it. The run gets past the checks,
    // the window and the service and fails only once the installer has the package, with
    // installer_started set.
    world_.places.install_folder = temp_ / "blocked/zephrakon";
    run();
    ASSERT_TRUE(box_->failed);
    ASSERT_TRUE(box_->installer_started);
    const auto shown = [&](test::FakeHost& host) {
        // The deleter does nothing because box_ keeps owning the box; without it the box would be
        // deleted twice.
        UpdateDialogState state{UiLanguage::english, std::shared_ptr<UpdateBox>(box_.get(), [](UpdateBox*) {}),
                                package_, temp_ / "staging"};
        (void)update_dialog_proc(state, "Updating Zephrakon", host, platform::WM_INITDIALOG, 0);
        EXPECT_TRUE(host.hidden.count(UpdateOpenInstallerItem));
        // The dialog looks at the box again on the timer message, so finished has to be set before
        // that is sent.
        box_->finished = true;
        (void)update_dialog_proc(state, "Updating Zephrakon", host, platform::WM_TIMER, 1);
        return state;
    };
    test::FakeHost host;
    auto state = shown(host);
    // The step's progress is a bar, not a percent text.
    EXPECT_TRUE(host.progress.count(330));
    EXPECT_FALSE(host.texts.count(330));
    EXPECT_EQ(host.texts[331].substr(0, 26), "The update didn't finish: ");
    EXPECT_NE(host.texts[331].find("\n\nClose opens Zephrakon again as it was. Open the installer to install the new "
                                   "version the usual way."),
              std::string::npos)
        << host.texts[331];
    EXPECT_FALSE(host.hidden.count(UpdateOpenInstallerItem));
    EXPECT_EQ(host.texts[UpdateOpenInstallerItem], "Open the installer");
    // The control's id goes in the low word and the click notification in the high word, as
    // Windows packs WM_COMMAND.
    const auto press = platform::make_wparam(static_cast<std::uint16_t>(UpdateOpenInstallerItem), platform::BN_CLICKED);

    // Changed since the service checked it: not opened.
    const std::string checked = test::read_text(package_);
    (void)temp_.write("Zephrakon-0.2.0-x64.zpk", checked + "x");
    (void)update_dialog_proc(state, "Updating Zephrakon", host, platform::WM_COMMAND, press);
    // No result means the dialog stays open. The button is hidden again and the text gives the new
    // reason.
    EXPECT_FALSE(host.result);
    EXPECT_TRUE(host.hidden.count(UpdateOpenInstallerItem));
    EXPECT_EQ(host.texts[331],
              "The update didn't finish: the installer changed after it was checked, so it wasn't used");

    (void)temp_.write("Zephrakon-0.2.0-x64.zpk", checked);
    // The file has its checked contents back. The first host's button is already hidden, so a new
    // host goes through the dialog from its first message.
    test::FakeHost again;
    auto offered = shown(again);
    (void)update_dialog_proc(offered, "Updating Zephrakon", again, platform::WM_COMMAND, press);
    EXPECT_EQ(again.result, UpdateOpenInstallerResult);
    EXPECT_TRUE(std::filesystem::is_empty(temp_ / "staging"));

    // Failed before the installer had it: only Close.
    reset();
    // install_folder still points below the plain file, but this run ends at the window and
    // doesn't get to it.
    window_closes_after_ = 1000;
    run();
    test::FakeHost before;
    (void)shown(before);
    EXPECT_TRUE(before.hidden.count(UpdateOpenInstallerItem));
    EXPECT_EQ(before.texts[331],
              "The update didn't finish: Zephrakon's window didn't close; close it and try Update now again");
}

// The dialog is captioned with what it does, and a screen reader hears each step's state, not
// only sees its mark.
TEST_F(UpdateInstall, TheDialogIsCaptionedAndItsStepMarksAreNamed)
{
    box_ = std::make_unique<UpdateBox>();
    UpdateDialogState state{UiLanguage::english, std::shared_ptr<UpdateBox>(box_.get(), [](UpdateBox*) {}), package_,
                            temp_ / "staging"};
    test::FakeHost host;
    (void)update_dialog_proc(state, "Updating Zephrakon to 0.2.0", host, platform::WM_INITDIALOG, 0);
    // The caption leaves out the version, although the title handed to the procedure has it.
    EXPECT_EQ(host.caption, "Updating Zephrakon");
    const auto names = [&] {
        std::vector<std::string> heard;
        // 310 to 313 are the marks of the four steps in order, and first is the name a screen
        // reader gets.
        for (int mark = 310; mark < 314; ++mark)
            heard.push_back(host.item_access(mark).first);
        return heard;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"In progress", "Waiting", "Waiting", "Waiting"}));
    // Failed at step 2: 0 and 1 read as done, 2 as failed, and 3 was never reached. The failed
    // mark is item 310 + 2 = 312.
    box_->step = 2;
    box_->failed = true;
    box_->finished = true;
    box_->error = "Zephrakon's service didn't stop (busy)";
    (void)update_dialog_proc(state, "Updating Zephrakon to 0.2.0", host, platform::WM_TIMER, 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"Done", "Done", "Didn't work", "Waiting"}));
    EXPECT_EQ(host.texts[312], "×");
}

// The last "--apply-update" counts, whatever the earlier ones named; each option takes the
// argument after it.
TEST(UpdateArguments, TheLastPackageCountsAndEachOptionTakesItsValue)
{
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        std::optional<std::string> package;
    };
    // A later path that isn't a package leaves no package at all instead of falling back to the
    // earlier one, but an empty value doesn't count. In the last row --lang takes --apply-update
    // as its value, so the path after it belongs to no option.
    const Row rows[] = {
        {"two packages",
         {"--apply-update", "/a/Zephrakon-0.2.0-x64.zpk", "--apply-update", "/b/Zephrakon-0.3.0-x64.zpk"},
         "/b/Zephrakon-0.3.0-x64.zpk"},
        {"a later one that is no package",
         {"--apply-update", "/a/Zephrakon-0.2.0-x64.zpk", "--apply-update", "/b/notes.txt"},
         std::nullopt},
        {"a later empty one is skipped",
         {"--apply-update", "/a/Zephrakon-0.2.0-x64.zpk", "--apply-update", ""},
         "/a/Zephrakon-0.2.0-x64.zpk"},
        {"a package taken as the language", {"--lang", "--apply-update", "/a/Zephrakon-0.2.0-x64.zpk"}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto args = read_apply_update_args(row.arguments);
        EXPECT_EQ(args ? std::optional<std::string>(args->package) : std::nullopt, row.package);
    }
}

TEST(UpdateArguments, ReadsThePackageInstanceAndLanguage)
{
    const auto args =
        read_apply_update_args({"--apply-update", "/tmp/Zephrakon-0.2.0-x64.zpk", "--instance", "dev", "--lang", "ar"});
    ASSERT_TRUE(args);
    EXPECT_EQ(args->package, "/tmp/Zephrakon-0.2.0-x64.zpk");
    EXPECT_EQ(args->instance, "dev");
    EXPECT_EQ(args->lang, UiLanguage::arabic);
    EXPECT_EQ(read_apply_update_args(apply_update_arguments(*args))->lang, UiLanguage::arabic);
    // The case of the ending matters: .ZPK isn't taken for .zpk.
    EXPECT_FALSE(read_apply_update_args({"--apply-update", "/tmp/Zephrakon-0.2.0-x64.ZPK"}));
    EXPECT_FALSE(read_apply_update_args({"--apply-update"}));
    EXPECT_FALSE(read_apply_update_args({"--apply-update", ""}));
    // An unknown language is dropped without losing the update.
    EXPECT_EQ(read_apply_update_args({"--apply-update", "/tmp/update.zpk", "--lang", "xx"})->lang, std::nullopt);
    // The version is the part between Zephrakon- and -x64.zpk; a name without it gives an empty
    // text.
    EXPECT_EQ(update_version_of("/tmp/Zephrakon-0.2.0-x64.zpk"), "0.2.0");
    EXPECT_EQ(update_version_of("/tmp/update.zpk"), "");
    EXPECT_EQ(update_version_of("Zephrakon-x64.zpk"), "");
}

}  // namespace
}  // namespace zephrakon::window
