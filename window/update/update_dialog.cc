#include "window/update/update_dialog.h"

#include <array>
#include <cstdio>
#include <memory>
#include <thread>

#include "client/service_control.h"
#include "core/ipc/channel_name.h"
#include "platform/process/own_process.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/window_messages.h"
#include "setup/setup_binding.h"
#include "window/shell/ui_text.h"
#include "window/update/update_world.h"

namespace zephrakon::window {

namespace {

using platform::DialogHost;
using platform::DialogItemKind;

constexpr int HeadingItem = 300;
constexpr int BodyItem = 301;
constexpr int MarkItem = 310;
constexpr int LabelItem = 320;
constexpr int ProgressItem = 330;
constexpr int OutcomeItem = 331;
constexpr std::uintptr_t PollTimer = 1;
constexpr std::array<int, 4> StepRows = {52, 66, 80, 104};
constexpr std::array<UiTextId, 4> StepLabels = {
    UiTextId::update_downloaded_and_checked, UiTextId::stopped_your_projects_databases,
    UiTextId::installing_new_version, UiTextId::open_zephrakon_start_your_projects};

}  // namespace

platform::DialogTemplate update_dialog_template(UiLanguage language)
{
    platform::DialogTemplate dialog;
    dialog.begin(280, 186, is_rtl(language));
    dialog.add_item(HeadingItem, DialogItemKind::label, 10, 10, 260, 14, platform::SS_NOPREFIX);
    dialog.add_item(BodyItem, DialogItemKind::label, 10, 28, 260, 18, platform::SS_NOPREFIX);
    for (int step = 0; step < 4; ++step) {
        dialog.add_item(MarkItem + step, DialogItemKind::label, 10, StepRows[step], 12, 10, platform::SS_NOPREFIX);
        dialog.add_item(LabelItem + step, DialogItemKind::label, 26, StepRows[step], 244, 10, platform::SS_NOPREFIX);
    }
    dialog.add_item(ProgressItem, DialogItemKind::progress, 26, 92, 244, 10, 0);
    dialog.add_item(OutcomeItem, DialogItemKind::label, 10, 122, 260, 36,
                    platform::SS_NOPREFIX | platform::SS_EDITCONTROL);
    dialog.add_item(UpdateOpenInstallerItem, DialogItemKind::button, 120, 162, 84, 14, platform::WS_TABSTOP);
    dialog.add_item(platform::IDCANCEL, DialogItemKind::button, 210, 162, 60, 14,
                    platform::WS_TABSTOP | platform::BS_DEFPUSHBUTTON);
    return dialog;
}

namespace {

struct StepMark {
    const char* mark;
    UiTextId name;  // what a screen reader says for the mark
};

// The marks of the steps: done before the current one, in progress or failed at it, waiting after.
void show_steps(DialogHost& host, const UpdateDialogState& state, int step, int permille)
{
    constexpr StepMark Done{"✓", UiTextId::update_done};
    constexpr StepMark Waiting{"", UiTextId::update_waiting};
    constexpr StepMark Busy{"…", UiTextId::progress};
    constexpr StepMark Failed{"×", UiTextId::didnt_work};
    for (int row = 0; row < 4; ++row) {
        const StepMark& mark = row < step ? Done : row > step ? Waiting : state.failed ? Failed : Busy;
        host.set_item_text(MarkItem + row, mark.mark);
        host.set_item_access(MarkItem + row, ui_text(state.language, mark.name), "");
    }
    host.set_progress(ProgressItem, permille / 1000.0);
}

void offer_installer(DialogHost& host, bool offered)
{
    host.show_item(UpdateOpenInstallerItem, offered);
    host.enable_item(UpdateOpenInstallerItem, offered);
}

void poll_box(DialogHost& host, UpdateDialogState& state)
{
    std::lock_guard guard(state.box->lock);
    if (state.box->finished && !state.box->failed) {
        host.end(0);
        return;
    }
    state.failed = state.box->failed;
    show_steps(host, state, state.box->step, state.box->permille);
    if (!state.box->finished)
        return;
    state.busy = false;
    if (platform::NativeWindow* window = host.window())
        window->kill_timer(PollTimer);
    // Offered once the installer had the package: the run got that far, so the package was checked.
    const bool offered = state.box->installer_started && state.box->verified_size != 0;
    std::string outcome = ui_text_format(state.language, UiTextId::update_didnt_finish, {state.box->error});
    if (offered)
        outcome += "\n\n" + std::string(ui_text(state.language, UiTextId::close_opens_zephrakon_again_was));
    host.set_item_text(OutcomeItem, outcome);
    offer_installer(host, offered);
    host.enable_item(platform::IDCANCEL, true);
    host.set_default(platform::IDCANCEL);
    host.focus_item(platform::IDCANCEL);
}

// "Open the installer": only the package the service verified is opened.
void open_installer_pressed(UpdateDialogState& state, DialogHost& host)
{
    std::string sha256;
    std::uint64_t size = 0;
    {
        std::lock_guard guard(state.box->lock);
        sha256 = state.box->verified_sha256;
        size = state.box->verified_size;
    }
    if (package_unchanged(state.package, state.staging_root, sha256, size)) {
        host.end(UpdateOpenInstallerResult);
        return;
    }
    offer_installer(host, false);
    host.set_item_text(OutcomeItem,
                       ui_text_format(state.language, UiTextId::update_didnt_finish,
                                      {ui_text(state.language, UiTextId::installer_changed_after_was_checked)}));
    host.focus_item(platform::IDCANCEL);
}

}  // namespace

std::int64_t update_dialog_proc(UpdateDialogState& state, const std::string& heading, DialogHost& host,
                                std::uint32_t message, std::uint64_t wparam)
{
    if (message == platform::WM_INITDIALOG) {
        host.set_caption(ui_text(state.language, UiTextId::update_updating_zephrakon));
        host.set_item_text(HeadingItem, heading);
        host.set_heading(HeadingItem);
        host.set_item_text(BodyItem, ui_text(state.language, UiTextId::zephrakon_opens_again_by_itself));
        for (int row = 0; row < 4; ++row)
            host.set_item_text(LabelItem + row, ui_text(state.language, StepLabels[row]));
        host.set_item_text(platform::IDCANCEL, ui_text(state.language, UiTextId::update_close));
        host.enable_item(platform::IDCANCEL, false);
        host.set_item_text(UpdateOpenInstallerItem, ui_text(state.language, UiTextId::open_installer));
        offer_installer(host, false);
        show_steps(host, state, 0, 0);
        if (platform::NativeWindow* window = host.window())
            window->set_timer(PollTimer, 100);
    } else if (message == platform::WM_TIMER && wparam == PollTimer) {
        poll_box(host, state);
    } else if (message == platform::WM_COMMAND && (wparam & 0xFFFF) == platform::IDCANCEL && !state.busy) {
        host.end(1);
    } else if (message == platform::WM_COMMAND && (wparam & 0xFFFF) == UpdateOpenInstallerItem && !state.busy &&
               host.item_enabled(UpdateOpenInstallerItem)) {
        open_installer_pressed(state, host);
    }
    return 0;
}

namespace {

// Close after a failure opens the installed program again, which starts the service as it was.
void open_program_again(const UpdateWorld& world)
{
    if (auto started = world.start_program(); !started)
        std::fprintf(stderr, "Zephrakon: %s\n", started.error().c_str());
}

// The setup wizard on the package, from the setup library beside the program.
void open_installer(const std::string& package)
{
    const auto loaded = setup::load_setup_library();
    if (!loaded) {
        std::fprintf(stderr, "Zephrakon: %s\n", loaded.error().c_str());
        return;
    }
    const setup::SetupLibrary* library = *loaded;
    ZephrakonSetupRunArgs args{};
    args.size = sizeof args;
    args.package = package.c_str();
    args.show_command = 1;
    (void)library->setup_run(&args);
}

}  // namespace

int apply_update_phase(UiLanguage language, const ApplyUpdateArgs& args)
{
    if (!args.instance.empty())
        platform::set_own_environment("ZEPHRAKON_INSTANCE", args.instance.c_str());
    const auto world = system_update_world(core::ipc::instance_name());
    if (!world) {
        std::fprintf(stderr, "Zephrakon: %s\n", world.error().c_str());
        return 1;
    }
    UpdateDialogState state{language, std::make_shared<UpdateBox>(), args.package, world->places.staging_root};
    const std::string version = update_version_of(args.package);
    const std::string heading = version.empty()
        ? std::string(ui_text(language, UiTextId::update_updating_zephrakon))
        : ui_text_format(language, UiTextId::update_updating_zephrakon_to, {version});
    std::thread worker([box = state.box, package = args.package, language, world = *world] {
        install_update(package, language, world, *box);
    });
    const int result =
        platform::run_modal_dialog(nullptr, update_dialog_template(language),
                                   [&](DialogHost& host, std::uint32_t message, std::uint64_t wparam, std::int64_t) {
                                       return update_dialog_proc(state, heading, host, message, wparam);
                                   });
    worker.join();
    if (result == 0)
        return 0;
    if (result == UpdateOpenInstallerResult) {
        // The wizard may open Zephrakon when it is done, which must not find an update running.
        world->release_updating_lock();
        open_installer(args.package);
        return 1;
    }
    // A dialog that couldn't appear leaves the run to end by itself; its outcome decides.
    std::lock_guard guard(state.box->lock);
    if (result < 0 && !state.box->failed)
        return 0;
    open_program_again(*world);
    return 1;
}

}  // namespace zephrakon::window
