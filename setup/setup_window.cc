/*
 * Lays out the pages of the setup wizard and ends the installer run when the window goes away.
 * build_page picks a builder by page_, and each builder places its labels, boxes and buttons at
 * fixed coordinates through add_ calls. The builders read the window's state (setup_, accepted_,
 * step_, permille_, cancel_asked_) without changing it, so building a page again shows the current
 * state. What they do set are the ids of the default and cancel buttons, where a page has them.
 */
#include "setup/setup_window.h"

#include "core/encodings/text_direction.h"

namespace zephrakon::setup {

namespace {

using T = SetupText;

// Called while the base class is being constructed, before setup_ exists, so it is a free function
// that gets the state as a parameter.
WizardTexts setup_texts(SetupLanguage language, const SetupState& state)
{
    // A package without a version shows "?", so the version line has no gap.
    const std::string version = state.package.version.empty() ? "?" : state.package.version;
    return {std::string(setup_text(language, T::setup_title)), std::string(setup_text(language, T::setup_tagline)),
            setup_text_format(language, T::version_line, {version}) + "\n" + ZEPHRAKON_MAKER_ADDRESS};
}

}  // namespace

// Integer division rounds down: 999 gives "99%", and "100%" appears only from 1000 on.
std::string percent_text(int permille)
{
    return std::to_string(permille / 10) + "%";
}

std::string licence_note(SetupLanguage language, std::uint64_t total_size, const std::filesystem::path& install_folder)
{
    // A path or "40.0 MB" between Arabic words would read right to left: the "/" at the far end,
    // the number after its unit. Isolated, the two don't run together across the " · " either.
    const auto shown = [&](const std::string& text) {
        return is_right_to_left(language) ? core::isolate_ltr(text) : text;
    };
    std::string note(setup_text(language, T::note_for_you));
    // A total size of 0 leaves the size out together with its separator, so the note goes straight
    // on to the folder.
    if (total_size > 0)
        note += " · " + shown(format_size(total_size));
    return note + " · " + shown(install_folder.string()) + ". " + std::string(setup_text(language, T::note_runtimes));
}

// The base class is initialised before any member, so setup_texts reads state before setup_ moves
// it away.
SetupWindow::SetupWindow(SetupLanguage language, SetupState state)
    : WizardWindow(language, setup_texts(language, state))
    , setup_(std::move(state))
    , run_(std::make_shared<InstallerRun>())
{
}

// Blocks until the worker has returned. The cancel request has to come before join: after it, the
// worker would already have finished.
SetupWindow::~SetupWindow()
{
    run_->detach_window();
    if (worker_.joinable()) {
        run_->request_cancel();
        worker_.join();
    }
}

// An empty stored hash means no acceptance is on record. Without that test it would match an empty
// licence_hash and skip the page.
bool SetupWindow::licence_page_skipped(const SetupState& state, const std::string& stored_hash)
{
    return state.kind != InstallKind::install && !stored_hash.empty() && stored_hash == state.licence_hash;
}

// Both forms have three labels, so the pages can pass the same step numbers. A first install
// always starts with the licence, whatever licence_in_flow says.
std::vector<std::string> SetupWindow::rail_labels(bool licence_in_flow) const
{
    if (!installed())
        return {std::string(text(T::step_licence)), std::string(text(T::step_install)),
                std::string(text(T::step_done))};
    return {std::string(text(licence_in_flow ? T::step_licence : T::step_check)), std::string(text(T::step_update)),
            std::string(text(T::step_done))};
}

void SetupWindow::build_page()
{
    switch (page_) {
    case SetupPage::licence:
        build_licence_page();
        break;
    case SetupPage::confirm:
        build_confirm_page();
        break;
    case SetupPage::progress:
        build_progress_page();
        break;
    case SetupPage::done:
        build_done_page();
        break;
    case SetupPage::error:
        build_error_page();
        break;
    }
}

void SetupWindow::build_licence_page()
{
    set_steps(rail_labels(true), 0);
    add_label({324, 82, 844, 120}, std::string(text(T::licence_heading)), LabelFont::heading, Ink::strong);
    // installed() is tested first, so a first install gets the plain lead even if licence_changed
    // is set.
    const T lead = !installed()  ? T::licence_lead_new
        : setup_.licence_changed ? T::licence_lead_changed
                                 : T::licence_lead_same;
    add_label({324, 122, 844, 166}, std::string(text(lead)), LabelFont::lead, Ink::muted);
    add_box({324, 168, 844, 390}, BoxLook::framed);
    add_text_view({338, 178, 838, 382}, setup_.licence_text, std::string(text(T::licence_box_name)));
    add_check(SetupAcceptBox, {324, 402, 844, 428}, std::string(text(T::licence_accept)), accepted_, true);
    add_item(324, 440, ItemType::information);
    add_label({348, 438, 844, 500}, licence_note(language(), setup_.package.total_size, setup_.places.install_folder),
              LabelFont::small, Ink::muted);
    if (back_to_confirm_)
        add_button(SetupBackButton, {536, 528, 632, 564}, std::string(text(T::button_back)), ButtonKind::secondary,
                   true);
    // Enabled only once accepted_ is set, the same flag that ticks the box above, so the two agree
    // whenever the page is built.
    add_button(SetupInstallButton, {642, 528, 738, 564},
               std::string(text(installed() ? T::button_update : T::button_install)), ButtonKind::primary, accepted_);
    add_button(SetupCancelButton, {748, 528, 844, 564}, std::string(text(T::button_cancel)), ButtonKind::secondary,
               true);
    default_id_ = SetupInstallButton;
    cancel_id_ = SetupCancelButton;
}

void SetupWindow::build_confirm_page()
{
    set_steps(rail_labels(false), 0);
    const bool again = setup_.kind == InstallKind::reinstall;
    // Without a record of the installed version this stays empty, and {1} in update_lead is
    // replaced by nothing.
    const std::string installed_version = setup_.installed ? setup_.installed->version : "";
    add_label({324, 82, 844, 120}, std::string(text(again ? T::again_heading : T::update_heading)), LabelFont::heading,
              Ink::strong);
    add_label({324, 122, 844, 166},
              again ? setup_text_format(language(), T::again_lead, {setup_.package.version})
                    : setup_text_format(language(), T::update_lead, {installed_version, setup_.package.version}),
              LabelFont::lead, Ink::muted);
    add_box({324, 172, 844, 316}, BoxLook::card);
    add_label({342, 186, 826, 208}, std::string(text(T::what_happens)), LabelFont::body_bold, Ink::strong);
    const T rows[] = {T::happens_stop, T::happens_keep, T::happens_open};
    for (int index = 0; index < 3; ++index) {
        // The rows start at 216, 246 and 276, and the last label ends at 298, inside the card's
        // bottom edge of 316. A fourth would end at 328, so the card would have to grow.
        const int y = 216 + 30 * index;
        add_item(340, y, ItemType::small_done);
        add_label({370, y + 1, 826, y + 22}, std::string(text(rows[index])), LabelFont::body, Ink::soft);
    }
    add_item(324, 336, ItemType::information);
    add_label({348, 334, 844, 354}, std::string(text(T::licence_unchanged)), LabelFont::small, Ink::muted);
    add_button(SetupReadLicenceLink, {346, 356, 560, 380}, std::string(text(T::link_read_licence)), ButtonKind::link,
               true);
    // Wider than on the licence page (120 instead of 96) for the longer "Install again"; the right
    // edge stays at 738, 10 before Cancel.
    add_button(SetupInstallButton, {618, 528, 738, 564},
               std::string(text(again ? T::button_install_again : T::button_update)), ButtonKind::primary, true);
    add_button(SetupCancelButton, {748, 528, 844, 564}, std::string(text(T::button_cancel)), ButtonKind::secondary,
               true);
    default_id_ = SetupInstallButton;
    cancel_id_ = SetupCancelButton;
}

void SetupWindow::build_progress_page()
{
    set_steps(rail_labels(licence_in_flow_), 1);
    add_label({324, 82, 844, 120}, std::string(text(installed() ? T::updating_heading : T::installing_heading)),
              LabelFont::heading, Ink::strong);
    add_label({324, 122, 844, 166}, std::string(text(T::progress_lead)), LabelFont::lead, Ink::muted);
    const T status[] = {T::status_checking, T::status_copying, T::status_command, T::status_menu};
    // status has entries 0 to 3, so a step_ of 4, with all rows done, keeps the last text instead
    // of reading past the array. Once a cancel is asked for, its text replaces them all.
    add_label({324, 176, 784, 196},
              std::string(text(cancel_asked_ ? T::status_cancelling : status[std::min(step_, 3)])), LabelFont::small,
              Ink::strong);
    percent_label_ = add_label({784, 176, 844, 196}, percent_text(permille_), LabelFont::small, Ink::muted, true);
    start_progress({324, 202, 844, 208});
    // The bar takes a fraction and the label whole percent: a permille_ of 425 gives 0.425 and
    // "42%". Dividing by 1000 instead of 1000.0 would give 0 until the very end.
    set_progress(permille_ / 1000.0);
    const T rows[] = {T::row_checked, T::row_copying, T::row_command, T::row_menu};
    add_step_list(234, rows, step_);
    add_button(SetupNextButton, {642, 528, 738, 564}, std::string(text(T::button_next)), ButtonKind::primary, false);
    add_button(SetupCancelButton, {748, 528, 844, 564},
               std::string(text(cancel_asked_ ? T::button_cancelling : T::button_cancel)), ButtonKind::secondary,
               !cancel_asked_);
    cancel_id_ = SetupCancelButton;
}

void SetupWindow::build_done_page()
{
    // The labels are numbered 0 to 2, so 3 lies past the last one and leaves none as the current
    // step.
    set_steps(rail_labels(licence_in_flow_), 3);
    add_item(324, 112, ItemType::large_done);
    add_label({324, 186, 844, 224}, std::string(text(installed() ? T::up_to_date_heading : T::ready_heading)),
              LabelFont::heading, Ink::strong);
    add_label({324, 228, 804, 288},
              installed() ? setup_text_format(language(), T::updated_body, {setup_.package.version})
                          : std::string(text(T::ready_body)),
              LabelFont::lead, Ink::muted);
    add_box({324, 290, 804, 356}, BoxLook::note);
    add_item(338, 304, ItemType::information);
    add_label({364, 302, 790, 346}, std::string(text(T::terminal_note)), LabelFont::body, Ink::strong);
    add_check(SetupOpenNowBox, {324, 374, 844, 400}, std::string(text(T::open_now)), open_now_, true);
    add_button(SetupFinishButton, {748, 528, 844, 564}, std::string(text(T::button_finish)), ButtonKind::primary, true);
    default_id_ = SetupFinishButton;
}

void SetupWindow::build_error_page()
{
    // No step labels here, as the page belongs to no step. error_heading_ and error_body_ are
    // shown as they stand, so they have to be filled in before the page is built.
    set_steps({}, 0);
    add_item(324, 112, ItemType::large_error);
    add_label({324, 186, 844, 224}, error_heading_, LabelFont::heading, Ink::strong);
    add_label({324, 230, 844, 420}, error_body_, LabelFont::lead, Ink::soft);
    add_button(SetupCloseButton, {748, 528, 844, 564}, std::string(text(T::button_close)), ButtonKind::primary, true);
    // Close is the page's only button, so it serves as both default and cancel.
    default_id_ = SetupCloseButton;
    cancel_id_ = SetupCloseButton;
}

}  // namespace zephrakon::setup
