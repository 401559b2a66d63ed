/*
 * Takes the window program from its arguments to its exit code. run_window_program first lets a
 * program removal or an update run take over, then claims the instance, and only a run that owns
 * the claim goes on to create a window or the uninstall screens. A run that finds another window
 * passes its request on through hand_over and ends. The claim is a local of run_window_program, so
 * a lock it holds outlasts the window and the event loop.
 */
#include "window/main/window_start.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include <nlohmann/json.hpp>

#include "core/files/file_io.h"
#include "core/ipc/channel_name.h"
#include "core/settings/data_folder.h"
#include "platform/process/own_process.h"
#include "platform/ui/handover_socket.h"
#include "platform/ui/ui_loop.h"
#include "window/main/main_window.h"
#include "window/shell/language_choice.h"
#include "window/shell/theme.h"
#include "window/shell/ui_text.h"
#include "window/shell/window_settings.h"
#include "window/uninstall/removal_notes.h"
#include "window/uninstall/remove_program_run.h"
#include "window/uninstall/uninstall_screens.h"
#include "window/update/update_dialog.h"
#include "window/update/update_lock.h"

namespace zephrakon::window {

std::optional<std::string> measure_argument(const std::vector<std::string>& arguments)
{
    // Only the first "--measure" counts. For "--measure --measure out" the argument after the
    // first one begins with '-', so the result is none and "out" is not looked at.
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        if (arguments[at] != "--measure")
            continue;
        if (at + 1 < arguments.size() && !arguments[at + 1].empty() && arguments[at + 1].front() != '-')
            return arguments[at + 1];
        return std::nullopt;
    }
    return std::nullopt;
}

std::string measure_report_line(const MeasureReport& report)
{
    // ordered_json keeps the keys in insertion order, whereas plain nlohmann::json would sort them
    // by name.
    nlohmann::ordered_json line;
    line["first_window_ms"] = report.first_window_ms;
    line["private_bytes"] = report.private_bytes;
    line["working_set_bytes"] = report.working_set_bytes;
    return line.dump() + "\n";
}

bool hand_over(const std::string& instance, const window::WindowArguments& arguments, bool uninstall)
{
    platform::HandoverMessage show{uninstall ? HandoverUninstall : HandoverShow, {}};
    // The other process may hold the lock before it can answer, hence the retries, which wait
    // about two seconds in total. The backup path is sent only after the show message got through,
    // and its own result doesn't change the return value.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (platform::send_handover(instance, show)) {
            if (!arguments.backup_path.empty())
                (void)platform::send_handover(instance, {HandoverBackup, arguments.backup_path});
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

namespace {

constexpr std::uintptr_t MeasureTimer = 9;

std::optional<std::filesystem::path> lock_folder(const std::optional<std::filesystem::path>& data_folder)
{
    if (auto folder = platform::runtime_folder())
        return folder;
    return data_folder;
}

// The probe: the time to the first paint now, the memory two seconds later, then the window closes.
void arm_measure(MainWindow& main, platform::UiLoop& loop, const std::string& path, bool& written)
{
    // Both hooks keep references to the window, the loop and `written`, so all three must outlive
    // the loop's run. The path is copied, and the report is shared so that the age taken at first
    // paint is still there when the timer fires.
    main.set_first_paint_hook([&main, &loop, path, &written] {
        auto report = std::make_shared<MeasureReport>();
        report->first_window_ms = platform::own_process_age_ms().value_or(0);
        auto* window = main.native();
        window->set_timer(MeasureTimer, 2000);
        main.set_timer_hook([&main, &loop, path, &written, report](std::uintptr_t id) {
            if (id != MeasureTimer)
                return false;
            main.native()->kill_timer(MeasureTimer);
            auto private_bytes = platform::own_private_memory_bytes();
            auto working_set = platform::own_working_set_bytes();
            // If either memory figure is missing, no file is written and `written` stays false,
            // which run_window_program turns into exit code 1. The window closes and the loop
            // quits in either case.
            if (private_bytes && working_set) {
                report->private_bytes = *private_bytes;
                report->working_set_bytes = *working_set;
                auto write = core::write_text_file(path, measure_report_line(*report));
                written = write.ok();
                if (!written)
                    std::fprintf(stderr, "Zephrakon: %s\n", write.error().c_str());
            }
            main.native()->destroy();
            loop.quit();
            return true;
        });
    });
}

// The update run replaces the installed programs while no window of the instance runs.
int run_update(const window::ApplyUpdateArgs& update)
{
    auto loop = platform::UiLoop::create();
    if (!loop) {
        std::fprintf(stderr, "Zephrakon: %s\n", loop.error().c_str());
        return 1;
    }
    // A language passed to the update run wins over the saved preference. The preferences are read
    // in both cases, because value_or's argument is evaluated first.
    const auto language =
        update.lang.value_or(window::ui_language(window::read_window_prefs(core::locate_data_folder())));
    return window::apply_update_phase(language, update);
}

}  // namespace

WindowClaim claim_window_instance(const std::optional<std::filesystem::path>& data_folder)
{
    WindowClaim claim;
    claim.instance = core::ipc::instance_name();
    const auto folder = lock_folder(data_folder);
    // With neither a runtime folder nor a data folder there is nowhere to put a lock, so the run
    // counts as `ours` with `lock` empty.
    if (!folder)
        return claim;
    // The update run opens the new program itself once it is done.
    if (window::update_in_progress(*folder, claim.instance)) {
        claim.outcome = WindowClaim::Outcome::updating;
        return claim;
    }
    auto acquired = platform::InstanceLock::acquire(*folder, claim.instance);
    // There are three answers here. An error leaves the outcome at `ours` without a lock, a
    // success holding nothing means another process has the lock, and a success holding a lock
    // moves it into the claim.
    if (acquired && !*acquired)
        claim.outcome = WindowClaim::Outcome::other_window;
    else if (acquired)
        claim.lock = std::move(*acquired);
    return claim;
}

base::Result<std::unique_ptr<MainWindow>> open_main_window(const WindowClaim& claim, const MainWindowStart& start)
{
    auto main = std::make_unique<MainWindow>(start.language, start.settings, claim.instance, start.data_folder);
    // The hooks have to be set before create_window, so that nothing the creation sets off, such
    // as a first paint, is missed.
    if (start.before_create)
        start.before_create(*main);
    ZEPH_TRY_VOID(main->create_window(start.show));
    return main;
}

int run_window_program(const std::vector<std::string>& arguments)
{
    // These two runs return before an instance is claimed, so neither takes the window lock here.
    if (const auto notes = window::remove_program_argument(arguments))
        return window::remove_program_phase(*notes);
    if (const auto update = window::read_apply_update_args(arguments))
        return run_update(*update);
    auto parsed = window::parse_window_arguments(arguments);
    auto measure = measure_argument(arguments);
    // The probe waits for a first paint, so "--measure" overrides both the tray and the uninstall
    // request: a tray start with a measure path still shows its window.
    bool quiet = (parsed.tray || parsed.uninstall) && !measure;
    bool uninstall = parsed.uninstall && !measure;
    // This must come before claim_window_instance, which takes the instance name from this
    // variable.
    if (!parsed.instance.empty())
        platform::set_own_environment("ZEPHRAKON_INSTANCE", parsed.instance.c_str());
    auto data_folder = core::locate_data_folder();

    const WindowClaim claim = claim_window_instance(data_folder);
    if (claim.outcome == WindowClaim::Outcome::updating) {
        const auto language = window::ui_language(window::read_window_prefs(data_folder));
        std::fprintf(
            stderr, "Zephrakon: %s\n",
            std::string(window::ui_text(language, window::UiTextId::zephrakon_being_updated_opens_by)).c_str());
        return 0;
    }
    if (claim.outcome == WindowClaim::Outcome::other_window) {
        // A tray start has nothing to show, so it leaves the running window alone. An uninstall
        // start is quiet too, but still has to be handed over.
        if (quiet && !uninstall)
            return 0;
        return hand_over(claim.instance, parsed, uninstall) ? 0 : 1;
    }

    auto loop = platform::UiLoop::create();
    if (!loop) {
        std::fprintf(stderr, "Zephrakon: %s\n", loop.error().c_str());
        return 1;
    }
    MainWindowStart start{{}, window::read_window_prefs(data_folder), data_folder, !quiet, {}};
    start.language = window::ui_language(start.settings);
    // The uninstall screens stand alone: no window of ours may start the service again meanwhile.
    if (uninstall)
        return window::uninstall_screens_phase(*loop, start.language, data_folder);
    bool written = false;
    start.before_create = [&](MainWindow& main) {
        if (measure)
            arm_measure(main, *loop, *measure, written);
        // Quitting the loop along with the window is what lets run() below return. The hook refers
        // to `loop`, which is declared before `opened` and so is destroyed after the window.
        main.set_destroy_hook([&loop] { loop->quit(); });
    };
    auto opened = open_main_window(claim, start);
    if (!opened) {
        std::fprintf(stderr, "Zephrakon: %s\n", opened.error().c_str());
        return 1;
    }
    MainWindow& main = **opened;
    if (!parsed.backup_path.empty())
        main.open_backup(parsed.backup_path);
    loop->run();
    // The claim is still held here, so its lock, if there is one, also covers the uninstall
    // screens. The loop that has just ended is used again for them.
    if (main.uninstall_after_quit())
        return window::uninstall_screens_phase(*loop, main.language(), data_folder);
    // The window's own non-zero code takes precedence over the probe's result.
    if (main.exit_code() != 0)
        return main.exit_code();
    return measure && !written ? 1 : 0;
}

}  // namespace zephrakon::window
