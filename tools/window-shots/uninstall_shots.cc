/*
 * Feeds the uninstall dialogs' own templates and message procedures with made-up state and has
 * `dialog_shot` picture them. Each language gives three pictures: the choices, then the progress
 * dialog twice, once under way and once finished. No removal runs; the progress dialog reads a box
 * filled in beforehand.
 */
#include "uninstall_shots.h"

#include "platform/ui/modal_dialog.h"
#include "platform/ui/window_messages.h"
#include "project_dialog_shots.h"
#include "window/shell/ui_text.h"
#include "window/uninstall/uninstall_screens.h"

namespace zephrakon::window {
namespace {

using Save = std::function<void(const platform::ImageSurface&, const std::string&)>;

// `step` and `finished` are all that separates the two progress pictures, besides the name; the
// box gets the same heading and body for both.
void progress_shot(const Save& save, UiLanguage language, const std::string& name, int step, bool finished)
{
    // The box is filled before the dialog exists, so its first message already finds the final
    // values.
    UninstallProgressState state{language, std::make_shared<UninstallProgressBox>()};
    state.box->step = step;
    state.box->finished = finished;
    state.box->heading = std::string(ui_text(language, UiTextId::removal_remove_zephrakon_title));
    // Two paragraphs: the line on what stayed, with its sample reason put in, and after the blank
    // line the closing note.
    state.box->body = ui_text_format(language, UiTextId::some_what_you_chose_stayed,
                                     {"data/mariadb-10.11: it's inside project shop"}) +
        "\n\n" + std::string(ui_text(language, UiTextId::clean_up_done_zephrakons_program));
    dialog_shot(
        save, uninstall_progress_template(is_rtl(language)),
        [&](platform::DialogHost& host, std::uint32_t message, std::uint64_t wparam) {
            (void)uninstall_progress_proc(state, host, message, wparam);
        },
        name);
}

}  // namespace

void uninstall_shots(const Save& save)
{
    const std::pair<UiLanguage, const char*> languages[] = {
        {UiLanguage::english, "en"}, {UiLanguage::arabic, "ar"}, {UiLanguage::central_kurdish, "ku"}};
    for (const auto& [language, code] : languages) {
        UninstallChoicesState choices{
            language, uninstall_choice_items(language, "", "412 MB", "38 MB", UninstallTicks::from_bits(1)), 0};
        // The template is made for the number of choices, so it must come from the same list that
        // the procedure gets as its state.
        dialog_shot(
            save, uninstall_choices_template(choices.choices.size(), is_rtl(language)),
            [&](platform::DialogHost& host, std::uint32_t message, std::uint64_t wparam) {
                (void)uninstall_choices_proc(choices, host, message, wparam);
            },
            std::string("uninstall-choices-") + code);
        progress_shot(save, language, std::string("uninstall-steps-") + code, 1, false);
        progress_shot(save, language, std::string("uninstall-result-") + code, 2, true);
    }
}

}  // namespace zephrakon::window
