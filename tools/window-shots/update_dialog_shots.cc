/*
 * Pictures the update dialog at fixed moments by filling the box it reads, with no installer
 * thread running. `Moments` holds one row for each picture, and `moment_shot` copies a row into
 * the box, then drives the real dialog procedure. The init message must reach the procedure first,
 * then one timer message, which brings the box's values onto the dialog.
 */
#include "update_dialog_shots.h"

#include <memory>

#include "looks.h"
#include "platform/ui/window_messages.h"
#include "project_dialog_shots.h"
#include "window/shell/ui_text.h"
#include "window/update/update_dialog.h"

namespace zephrakon::window {
namespace {

// Where the installer thread has got to when the picture is taken.
struct Moment {
    const char* name;
    int step;
    // In thousandths: 450 is 45% and 600 is 60%.
    int permille;
    bool finished;
    bool installer_started;
    // Empty for a moment without a failure.
    const char* error;
};

// The two failures differ in `installer_started`: the first ends before the installer has the
// package, the second after. The names go into the file names, so they must stay distinct.
constexpr Moment Moments[] = {
    {"checking", 0, 0, false, false, ""},
    {"installing", 2, 450, false, true, ""},
    {"failed", 1, 0, true, false, "the service couldn't stop the projects in time"},
    {"failed-installer", 2, 600, true, true, "the installer ended with code 1603"},
};

void moment_shot(const std::function<void(const platform::ImageSurface&, const std::string&)>& save,
                 UiLanguage language, const char* code, const Moment& moment)
{
    UpdateDialogState state{language, std::make_shared<UpdateBox>(), "/home/ana/Downloads/zephrakon-0.2.0.zpk",
                            "/home/ana/.cache/zephrakon/staging"};
    state.box->step = moment.step;
    state.box->permille = moment.permille;
    state.box->finished = moment.finished;
    // A finished moment counts as failed here, which fits the table, where both finished rows are
    // failures. A row for a run that finished well would need a field of its own.
    state.box->failed = moment.finished;
    state.box->installer_started = moment.installer_started;
    state.box->error = moment.error;
    // Only a run that got as far as the installer has a verified package; the size is 40 ×
    // 1,048,576 bytes. The other moments keep the box's default.
    if (moment.installer_started)
        state.box->verified_size = 41'943'040;
    const std::string heading = ui_text_format(language, UiTextId::update_updating_zephrakon_to, {"0.2.0"});
    dialog_shot(
        save, update_dialog_template(language),
        [&](platform::DialogHost& host, std::uint32_t message, std::uint64_t wparam) {
            (void)update_dialog_proc(state, heading, host, message, wparam);
            // The dialog's own poll shows the box as the installer thread left it.
            if (message == platform::WM_INITDIALOG)
                (void)update_dialog_proc(state, heading, host, platform::WM_TIMER, 1);
        },
        std::string("dialog-update-") + moment.name + "-" + code);
}

}  // namespace

void update_dialog_shots(const std::function<void(const platform::ImageSurface&, const std::string&)>& save)
{
    for (const auto& [language, code] : ShotLanguages)
        for (const Moment& moment : Moments)
            moment_shot(save, language, code, moment);
}

}  // namespace zephrakon::window
