#include "setup/uninstall_window.h"

#include <algorithm>
#include <filesystem>

#include "platform/ui/pango_text_measure.h"

namespace zephrakon::setup {

namespace {

using T = SetupText;

WizardTexts uninstall_texts(SetupLanguage language, const std::string& version)
{
    return {std::string(setup_text(language, T::uninstall_title)),
            std::string(setup_text(language, T::uninstall_tagline)),
            setup_text_format(language, T::version_line, {version}) + "\n" + ZEPHRAKON_MAKER_ADDRESS};
}

int line_feeds(const std::string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

UninstallWindow::UninstallWindow(SetupLanguage language, const std::optional<ZephrakonUninstallOpenArgs>& open,
                                 const std::string& version)
    : WizardWindow(language, uninstall_texts(language, version))
    , open_(open)
    , run_(std::make_shared<InstallerRun>())
{
}

UninstallWindow::~UninstallWindow()
{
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
    detail_labels_.clear();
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
    set_progress((step_ + step_fraction_) * 0.25);
    const T rows[] = {T::remove_step_certificate, T::remove_step_stopping, T::remove_step_deleting,
                      T::remove_step_program};
    for (int index = 0; index < 4; ++index) {
        const int y = 216 + 36 * index;
        add_item(324, y,
                 index < step_        ? ItemType::small_done
                     : index == step_ ? ItemType::in_progress
                                      : ItemType::waiting);
        add_label({356, y, 844, y + 22}, std::string(text(rows[index])),
                  index == step_ ? LabelFont::body_bold : LabelFont::body, index > step_ ? Ink::later : Ink::strong);
    }
    add_button(UninstallCancelButton, {748, 528, 844, 564}, std::string(text(T::button_cancel)), ButtonKind::secondary,
               false);
}

void UninstallWindow::build_removed_page()
{
    set_steps(rail(), 3);
    add_item(324, 104, ItemType::large_done);
    add_label({324, 176, 844, 214}, std::string(text(T::removed_heading)), LabelFont::heading, Ink::strong);
    add_label({324, 216, 844, 256}, outcome_.deleted, LabelFont::lead, Ink::muted);
    const int n = line_feeds(outcome_.kept);
    const int folder = outcome_.data_folder.empty() ? 0 : 1;
    if (!outcome_.kept.empty()) {
        add_box({324, 268, 844, 336 + 34 * n + 28 * folder}, BoxLook::card);
        add_label({340, 280, 828, 300}, std::string(text(T::kept_heading)), LabelFont::small_bold, Ink::strong);
        add_label({340, 302, 828, 336 + 34 * n}, outcome_.kept, LabelFont::small, Ink::soft);
        if (folder != 0)
            add_button(UninstallOpenFolderLink, {336, 334 + 34 * n, 560, 356 + 34 * n},
                       std::string(text(T::open_data_folder)), ButtonKind::link, true);
    }
    if (!outcome_.problems.empty()) {
        const int top = outcome_.kept.empty() ? 268 : 348 + 34 * n + 28 * folder;
        add_label({324, top, 844, 504}, outcome_.problems, LabelFont::small, Ink::error);
    }
    add_button(UninstallCloseButton, {748, 528, 844, 564}, std::string(text(T::button_close)), ButtonKind::primary,
               true);
    default_id_ = UninstallCloseButton;
    cancel_id_ = UninstallCloseButton;
}

void UninstallWindow::build_message_page()
{
    set_steps({}, 0);
    add_item(324, 112, ok_ ? ItemType::large_done : ItemType::large_error);
    add_label({324, 186, 844, 224}, heading_, LabelFont::heading, Ink::strong);
    add_label({324, 230, 844, 504}, body_, LabelFont::lead, Ink::soft);
    add_button(UninstallCloseButton, {748, 528, 844, 564}, std::string(text(T::button_close)), ButtonKind::primary,
               true);
    default_id_ = UninstallCloseButton;
    cancel_id_ = UninstallCloseButton;
}

}  // namespace zephrakon::setup
