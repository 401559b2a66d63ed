#include "window/uninstall/uninstall_screens.h"

#include <array>
#include <thread>

#include "platform/ui/window_messages.h"
#include "window/shell/ui_text.h"
#include "window/uninstall/uninstall_sizes.h"

namespace zephrakon::window {

namespace {

using namespace platform;

constexpr std::uint32_t Checkbox = BS_AUTOCHECKBOX | BS_TOP | BS_MULTILINE | WS_TABSTOP;
constexpr std::uint32_t Text = SS_NOPREFIX;
constexpr std::uint32_t Wrapped = SS_NOPREFIX | SS_EDITCONTROL;
constexpr int Heading = 101;
constexpr int Body = 102;
constexpr int AlsoDelete = 103;
constexpr int FirstChoice = 110;  // a box and a detail line per choice
constexpr int FirstMark = 130;
constexpr int FirstStep = 140;
constexpr int Outcome = 150;
constexpr std::uintptr_t PollTimer = 1;
constexpr std::array<UiTextId, 3> StepLabels = {UiTextId::removing_zephrakon_certificate_first,
                                                UiTextId::removing_zephrakon_stopping_your_projects,
                                                UiTextId::removing_zephrakon_deleting_what_you};

int choice_box(std::size_t index)
{
    return FirstChoice + static_cast<int>(index) * 2;
}

void init_choices(const UninstallChoicesState& state, DialogHost& host)
{
    host.set_caption(ui_text(state.language, UiTextId::removal_remove_zephrakon_title));
    host.set_item_text(Heading, ui_text(state.language, UiTextId::remove_zephrakon_from_computer));
    host.set_heading(Heading);
    host.set_item_text(Body, ui_text(state.language, UiTextId::removal_explained));
    host.set_item_text(AlsoDelete, ui_text(state.language, UiTextId::also_delete));
    for (std::size_t index = 0; index < state.choices.size(); ++index) {
        host.set_item_text(choice_box(index), state.choices[index].label);
        host.set_checked(choice_box(index), state.choices[index].checked);
        host.set_item_text(choice_box(index) + 1, state.choices[index].detail);
    }
    host.set_item_text(IDOK, ui_text(state.language, UiTextId::removal_remove_zephrakon));
    host.set_item_text(IDCANCEL, ui_text(state.language, UiTextId::update_cancel));
    host.set_default(IDCANCEL);
    host.focus_item(IDCANCEL);
}

// The marks of the steps: done before the current one, under way, done or failed at it, waiting after.
void show_steps(DialogHost& host, const UninstallProgressBox& box)
{
    const char* current = !box.finished ? "…" : box.failed ? "×" : "✓";
    for (int row = 0; row < 3; ++row)
        host.set_item_text(FirstMark + row, row < box.step ? "✓" : row == box.step ? current : "");
}

void poll_progress(UninstallProgressState& state, DialogHost& host)
{
    std::lock_guard guard(state.box->lock);
    if (state.box->finished && state.box->handed_over) {
        host.end(0);
        return;
    }
    show_steps(host, *state.box);
    if (!state.box->finished)
        return;
    host.window()->kill_timer(PollTimer);
    host.set_item_text(Heading, state.box->heading);
    host.set_item_text(Outcome, state.box->body);
    host.enable_item(IDCANCEL, true);
    host.focus_item(IDCANCEL);
}

}  // namespace

DialogTemplate uninstall_choices_template(std::size_t choices, bool right_to_left)
{
    DialogTemplate dialog;
    dialog.begin(300, 0, right_to_left);
    dialog.add_item(Heading, DialogItemKind::label, 10, 10, 280, 14, Text);
    dialog.add_item(Body, DialogItemKind::label, 10, 28, 280, 26, Wrapped);
    dialog.add_item(AlsoDelete, DialogItemKind::label, 10, 58, 280, 10, Text);
    int y = 72;
    for (std::size_t index = 0; index < choices; ++index) {
        dialog.add_item(choice_box(index), DialogItemKind::button, 10, y, 280, 12, Checkbox);
        dialog.add_item(choice_box(index) + 1, DialogItemKind::label, 22, y + 13, 268, 18, Wrapped);
        y += 34;
    }
    dialog.add_item(IDOK, DialogItemKind::button, 154, y + 6, 70, 14, WS_TABSTOP);
    dialog.add_item(IDCANCEL, DialogItemKind::button, 230, y + 6, 60, 14, WS_TABSTOP | BS_DEFPUSHBUTTON);
    dialog.height = y + 30;
    return dialog;
}

std::int64_t uninstall_choices_proc(UninstallChoicesState& state, DialogHost& host, std::uint32_t message,
                                    std::uint64_t wparam)
{
    if (message == WM_INITDIALOG) {
        init_choices(state, host);
    } else if (message == WM_COMMAND && (wparam & 0xFFFF) == IDOK) {
        state.bits = 0;
        for (std::size_t index = 0; index < state.choices.size(); ++index)
            if (host.checked(choice_box(index)))
                state.bits |= state.choices[index].bit;
        host.end(1);
    } else if (message == WM_COMMAND && (wparam & 0xFFFF) == IDCANCEL) {
        host.end(0);
    }
    return 0;
}

DialogTemplate uninstall_progress_template(bool right_to_left)
{
    DialogTemplate dialog;
    dialog.begin(300, 160, right_to_left);
    dialog.add_item(Heading, DialogItemKind::label, 10, 10, 280, 14, Text);
    for (int row = 0; row < 3; ++row) {
        dialog.add_item(FirstMark + row, DialogItemKind::label, 10, 32 + row * 16, 12, 10, Text);
        dialog.add_item(FirstStep + row, DialogItemKind::label, 26, 32 + row * 16, 264, 10, Text);
    }
    dialog.add_item(Outcome, DialogItemKind::label, 10, 84, 280, 48, Wrapped);
    dialog.add_item(IDCANCEL, DialogItemKind::button, 230, 138, 60, 14, WS_TABSTOP | BS_DEFPUSHBUTTON);
    return dialog;
}

std::int64_t uninstall_progress_proc(UninstallProgressState& state, DialogHost& host, std::uint32_t message,
                                     std::uint64_t wparam)
{
    if (message == WM_INITDIALOG) {
        host.set_caption(ui_text(state.language, UiTextId::removal_remove_zephrakon_title));
        host.set_item_text(Heading, ui_text(state.language, UiTextId::removal_remove_zephrakon_title));
        host.set_heading(Heading);
        for (int row = 0; row < 3; ++row)
            host.set_item_text(FirstStep + row, ui_text(state.language, StepLabels[row]));
        host.set_item_text(IDCANCEL, ui_text(state.language, UiTextId::update_close));
        host.enable_item(IDCANCEL, false);
        poll_progress(state, host);
        host.window()->set_timer(PollTimer, 100);
    } else if (message == WM_TIMER && wparam == PollTimer) {
        poll_progress(state, host);
    } else if (message == WM_COMMAND && (wparam & 0xFFFF) == IDCANCEL && host.item_enabled(IDCANCEL)) {
        host.end(1);
    }
    return 0;
}

int uninstall_screens_phase(UiLanguage language, const std::optional<std::filesystem::path>& data_folder)
{
    const std::filesystem::path folder = data_folder.value_or(std::filesystem::path());
    const UninstallSizes sizes = measure_uninstall_data(folder);
    UninstallChoicesState choices{
        language, uninstall_choice_items(language, "", sizes.runtimes, sizes.databases, UninstallTicks::from_bits(1)),
        0};
    const int asked =
        run_modal_dialog(nullptr, uninstall_choices_template(choices.choices.size(), is_rtl(language)),
                         [&](DialogHost& host, std::uint32_t message, std::uint64_t wparam, std::int64_t) {
                             return uninstall_choices_proc(choices, host, message, wparam);
                         });
    if (asked != 1)
        return 0;
    UninstallProgressState progress{language, std::make_shared<UninstallProgressBox>()};
    std::thread worker([box = progress.box, language, bits = choices.bits, folder] {
        run_uninstall(language, UninstallTicks::from_bits(bits), folder, *box);
    });
    (void)run_modal_dialog(nullptr, uninstall_progress_template(is_rtl(language)),
                           [&](DialogHost& host, std::uint32_t message, std::uint64_t wparam, std::int64_t) {
                               return uninstall_progress_proc(progress, host, message, wparam);
                           });
    worker.join();
    std::lock_guard guard(progress.box->lock);
    return progress.box->handed_over ? 0 : 1;
}

}  // namespace zephrakon::window
