/*
 * Puts each setup and uninstall page in a window of its own, lets the loop run until the window
 * can be captured and hands the picture to `save`. `setup_shots` walks the languages and both
 * themes, and the two page functions follow one pattern: sample data and theme first, then
 * `create_window`, then `shoot`. The wizard's page is chosen before its window is created, the
 * uninstall window's page after. A window that can't be created, or that gives no capture in time,
 * leaves its picture out and the run goes on.
 */
#include "setup_shots.h"

#include <chrono>
#include <tuple>

#include "setup/setup_window.h"
#include "setup/uninstall_window.h"
#include "window/uninstall/uninstall_choice_records.h"

namespace zephrakon::setup {
namespace {

using Save = std::function<void(const platform::ImageSurface&, const std::string&)>;

// What the screen shows of the window (the licence's text view is a widget of its own).
void shoot(platform::UiLoop& loop, WizardWindow& window, const Save& save, const std::string& name)
{
    std::optional<platform::ImageSurface> picture;
    // The condition never holds, so this only gives the loop 150 ms to handle the new window's
    // events before the first capture.
    loop.run_until([] { return false; }, std::chrono::milliseconds(150));
    // `capture` can come back empty, so it's tried again as the loop runs, for up to three
    // seconds; the first picture that arrives ends the wait.
    loop.run_until(
        [&] {
            picture = window.window()->capture();
            return picture.has_value();
        },
        std::chrono::seconds(3));
    if (picture)
        save(*picture, name);
}

SetupState sample_state(InstallKind kind)
{
    SetupState state;
    state.kind = kind;
    state.package = {"{00000000-0000-0000-0000-000000000002}", "0.2.0", 41'943'040};
    // Only a kind other than a first install has an older product: the update pages go from 0.1.0
    // to 0.2.0, while the install pages leave `installed` empty.
    if (kind != InstallKind::install)
        state.installed = InstalledProduct{"{00000000-0000-0000-0000-000000000001}", "0.1.0"};
    state.licence_text = "Zephrakon End-User Licence Agreement\n\nThe terms of the licence, as the setup shows them.";
    state.places.install_folder = "/home/you/.local/lib/zephrakon";
    return state;
}

void wizard_pages(platform::UiLoop& loop, const Save& save, SetupLanguage language, bool dark,
                  const std::string& suffix)
{
    // A new window for each page keeps one page's progress or error out of the next picture.
    const auto page = [&](InstallKind kind, const std::string& name, const std::function<void(SetupWindow&)>& set) {
        SetupWindow window(language, sample_state(kind));
        window.set_dark(dark);
        set(window);
        if (window.create_window(std::pair{0, 0}))
            shoot(loop, window, save, "setup-" + name + "-" + suffix);
    };
    page(InstallKind::install, "licence", [](SetupWindow&) {});
    page(InstallKind::update, "confirm", [](SetupWindow& window) { window.start_on_confirm(); });
    page(InstallKind::install, "progress", [](SetupWindow& window) { window.show_progress(1, 379); });
    page(InstallKind::update, "done", [](SetupWindow& window) { window.show_done(); });
    page(InstallKind::install, "error", [&](SetupWindow& window) {
        // The heading and body are looked up in the shot's language, which is why this setter
        // captures and the others don't.
        window.show_error(std::string(setup_text(language, SetupText::cancelled_heading)),
                          std::string(setup_text(language, SetupText::cancelled_install_body)), 1602);
    });
}

// The window program sends the choices in its own language, which the shot's is.
void uninstall_pages(platform::UiLoop& loop, const Save& save, SetupLanguage language,
                     window::UiLanguage window_language, bool dark, const std::string& suffix)
{
    const auto items = window::uninstall_choice_items(window_language, "/home/you/Zephrakon/projects", "412 MB",
                                                      "38 MB", window::UninstallTicks::from_bits(1));
    // Built once and given to each of the four windows below, so the same ticks and sizes stand
    // behind all the uninstall pictures.
    const auto choices = window::uninstall_choice_records(items);
    const auto page = [&](const std::string& name, const std::function<void(UninstallWindow&)>& set) {
        ZephrakonUninstallOpenArgs open{};
        // The other fields stay zero from the braces; `size` is the only one filled in.
        open.size = sizeof open;
        UninstallWindow window(language, open, "0.2.0");
        window.set_dark(dark);
        window.set_choices(choices);
        // `set` and `mark_closing` are for a window that exists, so a failed creation leaves here,
        // before either.
        if (!window.create_window(std::pair{0, 0}))
            return;
        set(window);
        shoot(loop, window, save, "setup-uninstall-" + name + "-" + suffix);
        // Comes after the capture and before the window is destroyed at the end of this lambda.
        window.mark_closing();
    };
    page("choices", [](UninstallWindow&) {});
    page("steps", [](UninstallWindow& window) { window.show_step(2); });
    page("removed", [](UninstallWindow& window) {
        window.show_removed({"", "The programs, the certificate and the runtimes were deleted.",
                             "Your projects folder\nThe databases", "The shims' PATH block in ~/.bashrc stayed.",
                             "/home/you/.local/share/zephrakon"});
    });
    // The own-loop removal's failure, whose reason starts with a path.
    page("message", [&](UninstallWindow& window) {
        window.show_message(std::string(setup_text(language, SetupText::not_removed_heading)),
                            removal_failure_text(language, "/home/you/.local/lib/zephrakon/zeph can't be removed"),
                            false);
    });
}

}  // namespace

void setup_shots(platform::UiLoop& loop, const Save& save)
{
    // The setup library and the window program have a language type each; a row pairs the two so
    // that a picture never mixes languages.
    const std::tuple<SetupLanguage, window::UiLanguage, const char*> languages[] = {
        {SetupLanguage::english, window::UiLanguage::english, "en"},
        {SetupLanguage::arabic, window::UiLanguage::arabic, "ar"},
        {SetupLanguage::central_kurdish, window::UiLanguage::central_kurdish, "ku"}};
    for (const auto& [language, window_language, code] : languages) {
        for (const bool dark : {false, true}) {
            // Theme, then language: dark Arabic gives "dark-ar", and the wizard's last page
            // becomes "setup-done-dark-ar".
            const std::string suffix = std::string(dark ? "dark-" : "light-") + code;
            wizard_pages(loop, save, language, dark, suffix);
            uninstall_pages(loop, save, language, window_language, dark, suffix);
        }
    }
}

}  // namespace zephrakon::setup
