#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// The setup library's own texts (its wizard and uninstall window) in the three languages the
// window program speaks. The library is a program of its own beside the window program, so it
// carries its own table; the language comes from the environment's locale.
namespace zephrakon::setup {

enum class SetupLanguage : std::uint8_t { english, arabic, central_kurdish };

enum class SetupText : std::uint16_t {
    setup_title,
    setup_tagline,
    version_line,
    step_licence,
    step_check,
    step_install,
    step_update,
    step_done,
    licence_heading,
    licence_lead_new,
    licence_lead_changed,
    licence_lead_same,
    licence_accept,
    licence_box_name,
    note_for_you,
    note_runtimes,
    button_install,
    button_update,
    button_install_again,
    button_cancel,
    button_cancelling,
    button_back,
    button_next,
    button_finish,
    button_close,
    link_read_licence,
    again_heading,
    again_lead,
    update_heading,
    update_lead,
    what_happens,
    happens_stop,
    happens_keep,
    happens_open,
    licence_unchanged,
    installing_heading,
    updating_heading,
    progress_lead,
    status_cancelling,
    status_checking,
    status_copying,
    status_command,
    status_menu,
    row_checked,
    row_copying,
    row_command,
    row_menu,
    ready_heading,
    up_to_date_heading,
    ready_body,
    updated_body,
    terminal_note,
    open_now,
    cancelled_heading,
    cancelled_update_body,
    cancelled_install_body,
    not_installed_heading,
    not_updated_heading,
    failed_note,
    newer_heading,
    newer_body,
    damaged_heading,
    damaged_body,
    incomplete_heading,
    incomplete_body,
    uninstall_title,
    uninstall_tagline,
    step_choose,
    step_remove,
    remove_heading,
    remove_lead,
    always_removed,
    also_delete,
    button_remove,
    removing_heading,
    removing_lead,
    remove_step_certificate,
    remove_step_stopping,
    remove_step_deleting,
    remove_step_program,
    removed_heading,
    kept_heading,
    open_data_folder,
    not_removed_heading,
    not_removed_note,
    count
};

[[nodiscard]] std::string_view setup_text(SetupLanguage language, SetupText id);
// The text with {1}, {2}... replaced by the arguments in order.
[[nodiscard]] std::string setup_text_format(SetupLanguage language, SetupText id,
                                            std::initializer_list<std::string_view> arguments);

[[nodiscard]] bool is_right_to_left(SetupLanguage language);

// The language of the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set: "ar..." Arabic,
// "ckb..." Central Kurdish, anything else English.
[[nodiscard]] SetupLanguage setup_language_from_environment();

}  // namespace zephrakon::setup
