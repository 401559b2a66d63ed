/*
 * Turns the page's button commands into requests to the worker and folds the answers back into
 * what the page shows. A request leaves its id in a field, where non-zero means it is still out;
 * on_snapshot() hands the method results to reply(), which finds the field holding that id, clears
 * it and updates folders_. Until a first folders.get has filled folders_, command() ignores the
 * buttons. The picker and the file manager are reached through FoldersSystem.
 */
#include "window/settings/folders_page.h"

#include <array>
#include <filesystem>

#include "client/requests.h"
#include "platform/ui/questions.h"
#include "window/access/element_makers.h"
#include "window/settings/settings_elements.h"
#include "window/shell/ui_text.h"
#include "window/worker/service_worker.h"

namespace zephrakon::window {

namespace fs = std::filesystem;

FoldersSystem real_folders_system()
{
    // change_www_folder stays empty here, so command() tests it before calling.
    FoldersSystem system;
    system.show_folder = [](const std::string& folder) { return platform::open_folder(nullptr, folder); };
    system.pick_folder = [](platform::NativeWindow* owner, std::string_view title, std::string_view start) {
        return platform::choose_folder(owner, title, start);
    };
    return system;
}

FoldersPage::FoldersPage(SettingsHost& host, FoldersSystem system)
    : SettingsPage(host, 6, UiTextId::folders, "folders/card/")
    , system_(std::move(system))
{
}

std::string FoldersPage::www_dir() const
{
    return host_.snapshot().shared.dir;
}

void FoldersPage::load()
{
    // Done before the early return below, so a waiting notice is said even when a request is out
    // or there is no worker; the reset keeps it from being said twice.
    if (kept_notice_) {
        host_.show_notice(kept_notice_->first, kept_notice_->second);
        kept_notice_.reset();
    }
    auto* worker = host_.worker();
    // One folders.get at a time: a second id would overwrite the first, and the first answer would
    // then match nothing in reply().
    if (get_request_ != 0 || worker == nullptr)
        return;
    get_request_ = worker->send(client::requests::folders_get());
    host_.relayout();
    host_.repaint();
}

void FoldersPage::reload()
{
    // A reload asked for while one of the three requests is out is dropped, not queued.
    if (host_.connected() && get_request_ == 0 && set_request_ == 0 && clean_request_ == 0)
        load();
}

// Just one notice can wait: a later one replaces it.
void FoldersPage::notice(std::string text, bool error)
{
    // A notice for this page waits while another page is shown.
    if (host_.current_page() == number())
        host_.show_notice(text, error);
    else
        kept_notice_ = std::make_pair(std::move(text), error);
}

void FoldersPage::on_snapshot(const Snapshot& snapshot, bool just_connected)
{
    // Answers go first, as they may fill folders_ or clear get_request_, which the test below
    // reads.
    for (const auto& result : snapshot.method_results)
        reply(result);
    if (just_connected && !folders_ && get_request_ == 0)
        load();
}

void FoldersPage::reply(const MethodResult& result)
{
    auto language = host_.language();
    bool ok = result.error.empty() && result.result && result.result->is_object();
    auto error_text = host_.ltr_text(result.error);
    // Zero stands for "no request" in the id fields, so a result numbered 0 would match an idle
    // one.
    if (result.request == 0)
        return;
    if (result.request == get_request_) {
        get_request_ = 0;
        if (ok)
            folders_ = client::read_data_folders(*result.result);
        else
            notice(ui_text_format(language, UiTextId::couldnt_read_folders, {error_text}), true);
    } else if (result.request == set_request_) {
        set_request_ = 0;
        // The merge comes before the notice, which names projects_dir as it stands after the
        // answer.
        if (ok && folders_) {
            client::merge_data_folders(*folders_, *result.result);
            notice(ui_text_format(language, UiTextId::new_projects_will_made, {folders_->projects_dir}), false);
        } else if (!ok) {
            notice(ui_text_format(language, UiTextId::couldnt_change_projects_folder, {error_text}), true);
        }
    } else if (result.request == clean_request_) {
        clean_request_ = 0;
        cleaning_.clear();
        if (ok) {
            if (folders_)
                client::merge_data_folders(*folders_, *result.result);
            auto cleaned = client::read_clean_up_result(*result.result);
            // A clean-up that worked but left something in place is still shown as an error.
            notice(clean_result_text(cleaned, language), !cleaned.problems.empty());
        } else {
            notice(ui_text_format(language, UiTextId::couldnt_clean_up, {error_text}), true);
        }
    }
}

void FoldersPage::pick_projects_folder()
{
    if (!host_.connected() || picker_open_ || host_.modal_open() || set_request_ != 0 || !folders_)
        return;
    // While this is set, enabled() turns the Change and default buttons off. It is cleared before
    // end_modal() is asked, so the early return there can't leave them off.
    picker_open_ = true;
    host_.begin_modal();
    auto language = host_.language();
    auto picked = system_.pick_folder(host_.native(), ui_text(language, UiTextId::choose_where_new_projects_made),
                                      folders_->projects_dir);
    picker_open_ = false;
    if (!host_.end_modal())
        return;
    if (!picked) {
        host_.show_notice(ui_text_format(language, UiTextId::main_couldnt_open, {"folder picker"}), true);
        return;
    }
    // Byte for byte: a folder whose name differs only in case is another folder.
    if (picked->empty() || *picked == folders_->projects_dir || !host_.connected())
        return;
    set_projects_dir(*picked);
}

void FoldersPage::set_projects_dir(const std::optional<std::string>& folder)
{
    // Only the worker is checked here. Both callers have already made sure of the connection and
    // that no folders.set is out; a new caller must do the same, or the id of the earlier request
    // is lost.
    auto* worker = host_.worker();
    if (worker == nullptr)
        return;
    host_.clear_notice();
    set_request_ = worker->send(client::requests::folders_set(folder));
    host_.relayout();
}

void FoldersPage::clean_up(const std::string& what)
{
    auto* worker = host_.worker();
    if (!host_.connected() || !cleaning_.empty() || !folders_ || worker == nullptr)
        return;
    // With nothing to free no request is sent: at logs_bytes 0 and leftovers_bytes 5, "logs" stops
    // here and "leftovers" goes on.
    if ((what == "logs" ? folders_->logs_bytes : folders_->leftovers_bytes) == 0)
        return;
    cleaning_ = what;
    host_.clear_notice();
    clean_request_ = worker->send(client::requests::folders_clean(what));
    host_.relayout();
    host_.repaint();
}

void FoldersPage::open_folder(const std::string& path, bool create)
{
    auto language = host_.language();
    bool made = false;
    // Any absolute folder the user chose is made again when it went missing.
    if (create && !path.empty() && path.front() == '/') {
        // The error_code overloads don't throw. If the existence check itself fails, for example
        // for want of permission, nothing is made.
        std::error_code failure;
        if (!fs::exists(path, failure) && !failure)
            made = fs::create_directories(path, failure) && !failure;
    }
    // Tried even when making the folder failed, so that failure reaches the user through this
    // notice.
    if (!system_.show_folder(path)) {
        host_.show_notice(ui_text_format(language, UiTextId::main_couldnt_open, {host_.ltr_text(path)}), true);
        return;
    }
    if (made)
        host_.show_notice(ui_text_format(language, UiTextId::wasnt_there_yet_was_made, {host_.ltr_text(path)}), false);
}

void FoldersPage::command(const SettingsItem& item)
{
    if (!folders_)
        return;
    switch (item.kind) {
    case item_kind::folders_projects_change:
        pick_projects_folder();
        break;
    case item_kind::folders_projects_open:
        open_folder(folders_->projects_dir, true);
        break;
    case item_kind::folders_projects_default:
        if (host_.connected() && set_request_ == 0 && folders_->custom)
            set_projects_dir(std::nullopt);
        break;
    case item_kind::folders_www_change:
        if (system_.change_www_folder)
            system_.change_www_folder();
        break;
    case item_kind::folders_www_open:
        open_folder(www_dir(), false);
        break;
    case item_kind::folders_data_open:
        open_folder(folders_->data_dir, false);
        break;
    case item_kind::folders_clear_logs:
        clean_up("logs");
        break;
    case item_kind::folders_leftovers:
        clean_up("leftovers");
        break;
    default:
        break;
    }
}

bool FoldersPage::enabled(std::uint8_t kind) const
{
    bool connected = host_.connected();
    switch (kind) {
    case item_kind::folders_projects_change:
    case item_kind::folders_projects_default:
        return connected && !picker_open_ && set_request_ == 0;
    case item_kind::folders_www_change:
        return connected && !picker_open_;
    case item_kind::folders_clear_logs:
        return connected && cleaning_.empty() && folders_ && folders_->logs_bytes != 0;
    case item_kind::folders_leftovers:
        return connected && cleaning_.empty() && folders_ && folders_->leftovers_bytes != 0;
    // The Open buttons need no connection, since they use paths the page already has.
    default:
        return true;
    }
}

access::UiElement FoldersPage::item_element(const SettingsItem& item) const
{
    return access::make_button_element(element_id(item), "", enabled(item.kind));
}

}  // namespace zephrakon::window
