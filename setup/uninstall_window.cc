/*
 * Builds the pages of the uninstall window from its current state. build_page picks the builder by
 * page_, and each builder adds its pieces anew, so a change of state shows once the page is
 * rebuilt. Pages with texts of varying length are laid out first by the uninstall_layout
 * functions, then filled with the same texts and fonts that were measured; the progress page uses
 * fixed positions. The destructor waits for the worker thread.
 */
#include "setup/uninstall_window.h"

#include <filesystem>

#include "platform/ui/pango_text_measure.h"

namespace zephrakon::setup {

namespace {

using T = SetupText;

// The third text holds two lines, the version and the maker's address.
WizardTexts uninstall_texts(SetupLanguage language, const std::string& version)
{
    return {std::string(setup_text(language, T::uninstall_title)),
            std::string(setup_text(language, T::uninstall_tagline)),
            setup_text_format(language, T::version_line, {version}) + "\n" + ZEPHRAKON_MAKER_ADDRESS};
}

}  // namespace

// run_ is made in both modes, so the destructor can use it without a null check.
UninstallWindow::UninstallWindow(SetupLanguage language, const std::optional<ZephrakonUninstallOpenArgs>& open,
                                 const std::string& version)
    : WizardWindow(language, uninstall_texts(language, version))
    , open_(open)
    , run_(std::make_shared<InstallerRun>())
{
}

UninstallWindow::~UninstallWindow()
{
    // Detached before the wait, as the worker may still report while join blocks. The join is
    // needed because destroying a joinable std::thread ends the program.
    run_->detach_window();
    if (worker_.joinable())
        worker_.join();
}

std::vector<std::string> UninstallWindow::rail() const
{
    return {std::string(text(T::step_choose)), std::string(text(T::step_remove)), std::string(text(T::step_done))};
}

void UninstallWindow::build_page()
{
    switch (page_) {
    case UninstallPage::choices:
        build_choices_page();
        break;
    case UninstallPage::progress:
        build_progress_page();
        break;
    case UninstallPage::removed:
        build_removed_page();
        break;
    case UninstallPage::message:
        build_message_page();
        break;
    }
}

// Only measures and adds nothing to the page, so it can be called without a rebuild. The texts are
// matched to ChoicesTexts by position, so their order must follow its fields.
ChoicesLayout UninstallWindow::choices_page_layout() const
{
    platform::PangoTextMeasure measure;
    return lay_out_choices(measure, frame(),
                           {text(T::remove_heading), text(T::remove_lead), text(T::always_removed),
                            text(T::also_delete), choices_.items()});
}

void UninstallWindow::build_choices_page()
{
    set_steps(rail(), 0);
    // The indexes belong to the labels of the previous build, so they go before new ones are
    // added.
    detail_labels_.clear();
    // Kept as a member so that a later layout can be compared with what is on screen.
    choices_layout_ = choices_page_layout();
    const ChoicesLayout& layout = choices_layout_;
    const auto& items = choices_.items();
    add_label(layout.heading, std::string(text(T::remove_heading)), LabelFont::heading, Ink::strong);
    add_label(layout.lead, std::string(text(T::remove_lead)), LabelFont::lead, Ink::muted);
    add_box(layout.note_box, BoxLook::quiet);
    add_item(338, layout.note_icon_top, ItemType::information);
    add_label(layout.note, std::string(text(T::always_removed)), LabelFont::small, Ink::soft);
    add_label(layout.also, std::string(text(T::also_delete)), LabelFont::small_bold, Ink::strong);
    add_box(layout.card, BoxLook::card);
    // The control id carries the index: the third choice gets 222. detail_labels_ is filled in the
    // same order, so one index serves the choice, its rectangles and its detail label.
    for (std::size_t index = 0; index < items.size() && index < layout.choices.size(); ++index) {
        add_check(UninstallFirstChoice + static_cast<int>(index), layout.choices[index].check, items[index].label,
                  items[index].checked, true);
        detail_labels_.push_back(
            add_label(layout.choices[index].detail, items[index].detail, LabelFont::small, Ink::muted));
    }
    add_button(UninstallRemoveButton, {642, 528, 738, 564}, std::string(text(T::button_remove)), ButtonKind::danger,
               true);
    add_button(UninstallCancelButton, {748, 528, 844, 564}, std::string(text(T::button_cancel)), ButtonKind::secondary,
               true);
    cancel_id_ = UninstallCancelButton;
}

void UninstallWindow::build_progress_page()
{
    set_steps(rail(), 1);
    add_label({324, 82, 844, 120}, std::string(text(T::removing_heading)), LabelFont::heading, Ink::strong);
    add_label({324, 122, 844, 166}, std::string(text(T::removing_lead)), LabelFont::lead, Ink::muted);
    start_progress({324, 184, 844, 190});
    // Each of the four steps is a quarter of the bar: step 2 half done gives 0.625, and the start
    // of step 3 gives 0.75.
    set_progress((step_ + step_fraction_) * 0.25);
    // The order must match the step numbers, from 0 for the certificate to 3 for the program,
    // since step_ is passed as the position in this list.
    const T rows[] = {T::remove_step_certificate, T::remove_step_stopping, T::remove_step_deleting,
                      T::remove_step_program};
    add_step_list(216, rows, step_);
    // Passes false where the other pages' buttons pass true; may_close refuses to close on this
    // page as well.
    add_button(UninstallCancelButton, {748, 528, 844, 564}, std::string(text(T::button_cancel)), ButtonKind::secondary,
               false);
}

void UninstallWindow::build_removed_page()
{
    // One past the last index of rail(), since all three steps are behind.
    set_steps(rail(), 3);
    const std::string heading(text(T::removed_heading));
    const std::string kept_heading(text(T::kept_heading));
    platform::PangoTextMeasure measure;
    // The values fill RemovedTexts by position. The same two conditions, kept items and a data
    // folder, decide below whether the box and the link are added.
    const RemovedLayout layout = lay_out_removed(
        measure, frame(),
        {heading, outcome_.deleted, kept_heading, outcome_.kept, !outcome_.data_folder.empty(), outcome_.problems});
    add_item(324, 104, ItemType::large_done);
    add_label(layout.heading, heading, LabelFont::heading, Ink::strong);
    add_label(layout.deleted, outcome_.deleted, LabelFont::lead, Ink::muted);
    // The link sits inside this check because the layout places it only within the kept box; with
    // nothing kept its rectangle stays zero, even if a data folder is set.
    if (!outcome_.kept.empty()) {
        add_box(layout.box, BoxLook::card);
        add_label(layout.kept_heading, kept_heading, LabelFont::small_bold, Ink::strong);
        add_label(layout.kept, outcome_.kept, LabelFont::small, Ink::soft);
        if (!outcome_.data_folder.empty())
            add_button(UninstallOpenFolderLink, layout.link, std::string(text(T::open_data_folder)), ButtonKind::link,
                       true);
    }
    // Problems don't turn the page into a failure: they are listed in the error ink under the done
    // mark.
    if (!outcome_.problems.empty())
        add_label(layout.problems, outcome_.problems, LabelFont::small, Ink::error);
    add_button(UninstallCloseButton, {748, 528, 844, 564}, std::string(text(T::button_close)), ButtonKind::primary,
               true);
    // Close is both the default and the cancel button, as nothing is left to choose.
    default_id_ = UninstallCloseButton;
    cancel_id_ = UninstallCloseButton;
}

void UninstallWindow::build_message_page()
{
    // No step labels here, as the message can report a success or a failure.
    set_steps({}, 0);
    platform::PangoTextMeasure measure;
    const MessageLayout layout = lay_out_message(measure, frame(), heading_);
    // Of the pieces on this page, only the icon depends on ok_.
    add_item(324, 112, ok_ ? ItemType::large_done : ItemType::large_error);
    add_label(layout.heading, heading_, LabelFont::heading, Ink::strong);
    add_label(layout.body, body_, LabelFont::lead, Ink::soft);
    add_button(UninstallCloseButton, {748, 528, 844, 564}, std::string(text(T::button_close)), ButtonKind::primary,
               true);
    default_id_ = UninstallCloseButton;
    cancel_id_ = UninstallCloseButton;
}

}  // namespace zephrakon::setup
