/*
 * Carries out the removal in order: read the certificate, remove it, clean the data folder. The
 * first step that fails ends the run with its message as the outcome. Steps and outcome go into
 * the shared box under its lock, and the callback is told after the lock is released. Only a clean
 * that succeeded and names an installed product leaves removal notes for the UI thread.
 */
#include <unistd.h>

#include "window/shell/ui_text.h"
#include "window/uninstall/authority_jobs.h"
#include "window/uninstall/data_clean.h"
#include "window/uninstall/uninstall_screens.h"
#include "window/uninstall/uninstall_texts.h"

namespace zephrakon::window {

namespace {

// Call it without holding the box's lock: the mutex isn't recursive, and whoever is told will want
// to read the box.
void tell(const UninstallProgressBox& box)
{
    if (box.changed)
        box.changed();
}

void set_step(UninstallProgressBox& box, int step)
{
    {
        std::lock_guard guard(box.lock);
        box.step = step;
    }
    tell(box);
}

// The outcome; every one but a finished clean-up is a failure at the current step.
void finish(UninstallProgressBox& box, std::string heading, std::string body, bool failed = true,
            std::optional<RemovalNotes> removal = std::nullopt)
{
    {
        // The whole outcome changes under one lock, so a reader that sees `finished` also sees the
        // matching heading, body and notes.
        std::lock_guard guard(box.lock);
        box.finished = true;
        box.failed = failed;
        box.heading = std::move(heading);
        box.body = std::move(body);
        box.removal = std::move(removal);
    }
    tell(box);
}

RemovalNotes removal_notes(UninstallTicks ticks, const std::filesystem::path& data_folder, const UninstallAnswer& clean)
{
    RemovalNotes notes;
    notes.product = clean.product_code;
    notes.parent = static_cast<std::uint32_t>(::getpid());
    notes.deleted = uninstall_closing_text(ticks);
    notes.kept = kept_data_lines(ticks, data_folder);
    notes.problems = removal_problem_lines(clean.problems, UiLanguage::english);
    // The folder is left out only when both categories were ticked; with just the databases ticked
    // it is still named.
    if (!(ticks.databases && ticks.runtimes_and_caches))
        notes.data_folder = data_folder.string();
    return notes;
}

// The outcome of the clean: the program goes too when a package installed it.
void finish_clean(UiLanguage language, UninstallTicks ticks, const std::filesystem::path& data_folder,
                  const UninstallAnswer& clean, UninstallProgressBox& box)
{
    const std::string heading(ui_text(language, UiTextId::removal_remove_zephrakon_title));
    // Tested before the general message check, which would otherwise catch a service that kept
    // running and lose its own wording.
    if (!clean.stopped)
        return finish(box, heading,
                      ui_text_format(language, UiTextId::services_didnt_stop_certificate_removed, {clean.message}));
    if (!clean.message.empty())
        return finish(box, heading, ui_text_format(language, UiTextId::zephrakon_wasnt_removed, {clean.message}));
    // Without an installed product there is nothing to hand over, so the run ends here as a
    // success. Items that stayed are put before the closing text and don't turn it into a failure.
    if (clean.product_code.empty()) {
        std::string body;
        for (const std::string& line : removal_problem_lines(clean.problems, language))
            body += line + "\n\n";
        return finish(box, heading, body + std::string(ui_text(language, UiTextId::clean_up_done_zephrakons_program)),
                      false);
    }
    finish(box, heading, "", false, removal_notes(ticks, data_folder, clean));
}

}  // namespace

void run_uninstall(UiLanguage language, UninstallTicks ticks, const std::filesystem::path& data_folder,
                   UninstallProgressBox& box)
{
    const std::string heading(ui_text(language, UiTextId::removal_remove_zephrakon_title));
    const std::string no_answer(ui_text(language, UiTextId::zephrakon_stopped_answering_trying_again));
    const UninstallAnswer read =
        read_ca_step(no_answer, std::string(ui_text(language, UiTextId::certificate_cant_read)));
    // At this point the box's step is still 0, so a failure shows at the certificate and the clean
    // is never started.
    if (!read.message.empty())
        return finish(box, heading, ui_text_format(language, UiTextId::zephrakon_wasnt_removed, {read.message}));
    // With no local authority `der` is empty, and it is passed on as it is.
    const UninstallAnswer removed = remove_ca_step(read.der, no_answer);
    if (!removed.message.empty())
        return finish(box, heading, ui_text_format(language, UiTextId::zephrakon_wasnt_removed, {removed.message}));
    set_step(box, 1);
    // Step 2 is set from inside clean_step through the callback, because only that step knows when
    // it moves from stopping to deleting. The callback holds `box` by reference.
    const UninstallAnswer clean = clean_step(ticks, data_folder, [&box] { set_step(box, 2); });
    finish_clean(language, ticks, data_folder, clean, box);
}

}  // namespace zephrakon::window
