#include "window/firstrun/first_run_texts.h"

#include "window/shell/ui_text.h"

namespace zephrakon::window {

bool first_run_forced(const std::optional<std::string>& value)
{
    return value && *value == "1";
}

bool first_run_wanted(bool forced, bool first_run_done, const RuntimeInfo& installed, std::size_t project_count)
{
    if (forced)
        return true;
    if (first_run_done || project_count > 0)
        return false;
    for (const auto& [name, versions] : installed) {
        if (!versions.empty())
            return false;
    }
    return true;
}

std::string first_run_rail_label(int step, int current, UiLanguage language)
{
    UiTextId label = step == 0 ? UiTextId::first_run_language
        : step == 1            ? UiTextId::first_run_runtimes
                               : UiTextId::first_run_ready;
    std::string prefix = step < current ? std::string("\u2713") : std::to_string(step + 1);
    return prefix + " " + std::string(ui_text(language, label));
}

FirstRunFooter first_run_footer(int step, RuntimeListState list, bool downloads_started)
{
    FirstRunFooter footer;
    if (step == 0) {
        footer.primary = footer.primary_semibold = footer.note = true;
        footer.note_text = UiTextId::no_account_nothing_sent_about;
    } else if (step == 1) {
        footer.back = true;
        if (downloads_started) {
            footer.primary = footer.primary_semibold = true;
        } else if (list == RuntimeListState::failed) {
            footer.primary = footer.primary_semibold = true;
            footer.primary_text = UiTextId::skip_now;
        } else if (list == RuntimeListState::shown) {
            footer.without_download = footer.primary = footer.primary_semibold = footer.note = true;
            footer.primary_text = UiTextId::download_continue;
            footer.note_text = UiTextId::download_kept_your_user_folder;
        } else {
            footer.without_download = true;
        }
    } else if (step == 2) {
        footer.primary = footer.note = true;
        footer.primary_text = UiTextId::go_zephrakon;
        footer.note_text = UiTextId::settings_shared_sites_tray_icon;
    }
    return footer;
}

std::string runtime_list_error_text(std::string_view error, UiLanguage language)
{
    if (error.empty())
        return std::string(ui_text(language, UiTextId::list_has_nothing_computer));
    return ui_text_format(language, UiTextId::couldnt_get_list_runtimes, {error});
}

std::string ca_trust_text(CaStepState state, std::string_view error, std::string_view browsers, UiLanguage language)
{
    switch (state) {
    case CaStepState::creating:
    case CaStepState::adding:
        return std::string(ui_text(language, UiTextId::certificate_being_added_to_browsers));
    case CaStepState::trusted:
        if (!browsers.empty())
            return ui_text_format(language, UiTextId::added_to_browsers_projects_open_https, {browsers});
        return std::string(ui_text(language, UiTextId::browsers_trust_zephrakons_certificate));
    case CaStepState::declined:
        return std::string(ui_text(language, UiTextId::you_chose_no_projects_open));
    case CaStepState::failed: {
        std::string reason =
            error.empty() ? std::string(ui_text(language, UiTextId::certificate_cant_read)) : std::string(error);
        return ui_text_format(language, UiTextId::certificate_wasnt_added_try_again, {reason});
    }
    default:
        return std::string(ui_text(language, UiTextId::not_trusted_projects_open_http));
    }
}

bool ca_status_request_due(CaStepState state, bool status_asked)
{
    return state == CaStepState::none && !status_asked;
}

}  // namespace zephrakon::window
