#include "window/settings/runtimes_page.h"

#include <algorithm>

#include "platform/ui/native_window.h"
#include "platform/ui/popup_menu.h"
#include "window/access/control_elements.h"
#include "window/access/element_makers.h"
#include "window/access/element_texts.h"
#include "window/settings/settings_elements.h"
#include "window/shell/runtime_display_name.h"
#include "window/shell/ui_text.h"
#include "window/worker/command.h"
#include "window/worker/service_worker.h"

namespace zephrakon::window {

using window::Rect;

bool ask_runtime_removal(platform::NativeWindow* owner, const platform::QuestionTexts& texts)
{
    return platform::ask_three_way(owner, texts) == platform::QuestionAnswer::first;
}

RuntimesPage::RuntimesPage(SettingsHost& host, RuntimeRemovalQuestion ask_removal)
    : SettingsPage(host, 1, UiTextId::runtimes_runtimes, "runtimes/")
    , ask_removal_(std::move(ask_removal))
{
}

void RuntimesPage::rebuild()
{
    const auto& snapshot = host_.snapshot();
    model_ = build_runtimes_list(reply_, snapshot.installed_runtimes_loaded ? &snapshot.installed_runtimes : nullptr,
                                 host_.language(), client::read_database_servers(snapshot.databases));
}

void RuntimesPage::reload()
{
    if (auto* worker = host_.worker())
        worker->load_runtime_list(false);
}

void RuntimesPage::on_snapshot(const Snapshot& snapshot, bool)
{
    downloads_ = snapshot.downloads;
    auto done = [&snapshot](RequestId id) {
        return std::find(snapshot.done_requests.begin(), snapshot.done_requests.end(), id) !=
            snapshot.done_requests.end();
    };
    std::erase_if(removing_, [&](const auto& entry) { return done(entry.second); });
    // A default sent again since is still on its way: the picker keeps showing that one.
    std::erase_if(pending_defaults_, [&](const auto& entry) { return done(entry.second.request); });
    // A download ends when its label has no progress any more.
    for (auto it = installing_.begin(); it != installing_.end();) {
        if (snapshot.download_texts.count(*it) == 0 && snapshot.runtime_list)
            it = installing_.erase(it);
        else
            ++it;
    }
    apply_runtime_list(snapshot);
    if (!snapshot.settings_error.empty())
        host_.show_notice(snapshot.settings_error, true);
    rebuild();
}

void RuntimesPage::apply_runtime_list(const Snapshot& snapshot)
{
    auto language = host_.language();
    if (!snapshot.runtime_list) {
        if (snapshot.runtime_list_error.empty())
            return;
        host_.show_notice(ui_text_format(language,
                                         checking_ ? UiTextId::couldnt_check_updates : UiTextId::couldnt_read_runtimes,
                                         {host_.ltr_text(snapshot.runtime_list_error)}),
                          true);
        checking_ = false;
        return;
    }
    auto reply = client::read_runtime_listing(*snapshot.runtime_list);
    const bool refresh = snapshot.runtime_list_refreshed;
    if (refresh) {
        checking_ = false;
        // The service answered, but without a list: the fetch failed and says why.
        if (!reply.has_list && !reply.list_error.empty())
            host_.show_notice(
                ui_text_format(language, UiTextId::couldnt_check_updates, {host_.ltr_text(reply.list_error)}), true);
    }
    const bool no_list_here = !refresh && !reply.has_list && reply.list_error.empty();
    reply_ = client::keep_runtime_list(reply_, std::move(reply));
    loaded_ = true;
    // Without a list on this computer the page asks for one by itself, once per window.
    if (no_list_here && !auto_refresh_done_) {
        auto_refresh_done_ = true;
        auto* worker = host_.worker();
        if (!checking_ && host_.connected() && worker != nullptr) {
            checking_ = true;
            host_.clear_notice();
            worker->load_runtime_list(true);
            host_.relayout();
        }
    }
}

RuntimesPage::ButtonKind RuntimesPage::button_kind(const RuntimeRow& row) const
{
    if (find_download_job(row, downloads_) != nullptr)
        return ButtonKind::cancel;
    if (installing_.count(runtime_install_label(row.name, row.version)) != 0 ||
        removing_.count({row.name, row.folder}) != 0)
        return ButtonKind::none;
    switch (row.action) {
    case RowAction::removable:
        return row.users.empty() ? ButtonKind::remove : ButtonKind::remove_blocked;
    case RowAction::downloadable:
        return ButtonKind::download;
    default:
        return ButtonKind::none;
    }
}

std::string RuntimesPage::button_text(ButtonKind kind) const
{
    auto language = host_.language();
    switch (kind) {
    case ButtonKind::download:
        return std::string(ui_text(language, UiTextId::runtimes_download));
    case ButtonKind::remove:
    case ButtonKind::remove_blocked:
        return std::string(ui_text(language, UiTextId::runtimes_remove));
    case ButtonKind::cancel:
        return std::string(ui_text(language, UiTextId::update_cancel));
    default:
        return {};
    }
}

std::string RuntimesPage::status_text(const RuntimeRow& row) const
{
    auto language = host_.language();
    if (const auto* job = find_download_job(row, downloads_))
        return download_state_text(*job, language);
    if (row.installed && removing_.count({row.name, row.folder}) != 0)
        return std::string(ui_text(language, UiTextId::runtimes_removing));
    if (!row.installed && installing_.count(runtime_install_label(row.name, row.version)) != 0)
        return std::string(ui_text(language, UiTextId::starting));
    if (row.installed)
        return row.usage.empty() ? std::string(ui_text(language, UiTextId::installed)) : row.usage;
    return row.size != 0 ? host_.ltr_text(size_text(row.size)) : std::string();
}

std::string RuntimesPage::used_by_text(const RuntimeRow& row) const
{
    return ui_text_format(host_.language(), UiTextId::runtimes_used_by, {row.users});
}

std::size_t RuntimesPage::shown_default(const RuntimeGroup& group) const
{
    auto pending = pending_defaults_.find(group.kind);
    if (pending != pending_defaults_.end()) {
        for (std::size_t at = 0; at < group.default_options.size(); ++at) {
            if (group.default_options[at].value == pending->second.series)
                return at;
        }
    }
    return group.default_selected;
}

void RuntimesPage::choose_default(std::size_t group)
{
    auto* native = host_.native();
    auto* worker = host_.worker();
    if (group >= model_.groups.size() || group >= layout_.pickers.size() || native == nullptr || worker == nullptr)
        return;
    const auto& card = model_.groups[group];
    auto shown = shown_default(card);
    std::vector<platform::MenuEntry> entries;
    for (std::size_t at = 0; at < card.default_options.size(); ++at)
        entries.push_back(
            {100 + static_cast<int>(at), card.default_options[at].text, true, at == shown, false, nullptr});
    const auto& box = layout_.pickers[group];
    // The canvas mirrors a right-to-left window; the menu takes the window's own pixels.
    auto x = host_.right_to_left() ? native->client_width() - box.right : box.left;
    auto chosen = platform::popup_menu(*native, entries, x, box.bottom, host_.right_to_left());
    if (chosen < 100 || static_cast<std::size_t>(chosen - 100) >= card.default_options.size() ||
        static_cast<std::size_t>(chosen - 100) == shown || !host_.connected() || host_.current_page() != number())
        return;
    auto value = card.default_options[static_cast<std::size_t>(chosen - 100)].value;
    host_.clear_notice();
    pending_defaults_[card.kind] = {value, worker->set_default_runtime(card.kind, value)};
    host_.relayout();
    host_.repaint();
}

const RuntimeRow* RuntimesPage::row_of(const SettingsItem& item) const
{
    if (item.kind != item_kind::runtimes_button || item.index < 0 || item.sub_index < 0 ||
        static_cast<std::size_t>(item.index) >= model_.groups.size())
        return nullptr;
    const auto& rows = model_.groups[static_cast<std::size_t>(item.index)].rows;
    return static_cast<std::size_t>(item.sub_index) < rows.size() ? &rows[static_cast<std::size_t>(item.sub_index)]
                                                                  : nullptr;
}

void RuntimesPage::command(const SettingsItem& item)
{
    auto* worker = host_.worker();
    if (worker == nullptr || !host_.connected())
        return;
    if (item.kind == item_kind::runtimes_check) {
        if (checking_)
            return;
        checking_ = true;
        host_.clear_notice();
        worker->load_runtime_list(true);
        host_.relayout();
        return;
    }
    if (item.kind == item_kind::runtimes_picker) {
        if (item.index >= 0)
            choose_default(static_cast<std::size_t>(item.index));
        return;
    }
    const auto* row = row_of(item);
    if (row == nullptr)
        return;
    host_.clear_notice();
    switch (button_kind(*row)) {
    case ButtonKind::download: {
        auto label = runtime_install_label(row->name, row->version);
        installing_.insert(label);
        worker->install_runtimes(DownloadAsker::settings, label, {{row->name, row->version}});
        break;
    }
    case ButtonKind::remove:
        remove_row(*row);
        break;
    case ButtonKind::cancel:
        if (const auto* job = find_download_job(*row, downloads_))
            worker->cancel_job(job->id);
        break;
    case ButtonKind::remove_blocked:
        host_.show_notice(used_by_text(*row), false);
        break;
    default:
        break;
    }
    host_.relayout();
}

// Removing takes the version's files; a download brings them back, so the user says so first.
void RuntimesPage::remove_row(const RuntimeRow& row)
{
    auto language = host_.language();
    const auto name = runtime_display_name(row.name) + " " + row.version;
    platform::QuestionTexts texts{std::string(ui_text(language, UiTextId::zephrakon_settings)),
                                  ui_text_format(language, UiTextId::project_remove_question, {host_.ltr_text(name)}),
                                  std::string(ui_text(language, UiTextId::project_remove)),
                                  {},
                                  std::string(ui_text(language, UiTextId::wizard_cancel)),
                                  host_.right_to_left(),
                                  true};
    const RuntimeRow kept = row;  // the question's loop may rebuild the rows
    host_.begin_modal();
    bool remove = ask_removal_(host_.native(), texts);
    bool still_here = host_.end_modal();
    auto* worker = host_.worker();
    if (!remove || !still_here || worker == nullptr || !host_.connected())
        return;
    removing_[{kept.name, kept.folder}] = worker->remove_runtime(kept.name, kept.folder);
}

std::string RuntimesPage::element_id(const SettingsItem& item) const
{
    if (const auto* row = row_of(item))
        return "runtime/" + row->name + "/" + row->version + "/button";
    if (item.kind == item_kind::runtimes_picker && item.index >= 0 &&
        static_cast<std::size_t>(item.index) < model_.groups.size())
        return "runtimes/" + model_.groups[static_cast<std::size_t>(item.index)].kind + "/default";
    return plain_item_id(item);
}

access::UiElement RuntimesPage::item_element(const SettingsItem& item) const
{
    if (item.kind == item_kind::runtimes_check)
        return access::make_button_element(element_id(item), "", host_.connected() && !checking_);
    if (item.kind == item_kind::runtimes_picker && item.index >= 0 &&
        static_cast<std::size_t>(item.index) < model_.groups.size()) {
        const auto& group = model_.groups[static_cast<std::size_t>(item.index)];
        std::vector<std::string> choices;
        for (const auto& option : group.default_options)
            choices.push_back(option.text);
        std::string parts[] = {group.title, std::string(ui_text(host_.language(), UiTextId::default_new_projects))};
        auto element = access::make_choice_element(element_id(item), access::join_texts(host_.language(), parts),
                                                   choices, shown_default(group));
        element.enabled = host_.connected();
        return element;
    }
    const auto* row = row_of(item);
    auto kind = row != nullptr ? button_kind(*row) : ButtonKind::none;
    auto element = access::make_button_element(element_id(item), "", kind != ButtonKind::remove_blocked);
    if (row != nullptr)
        element.name = access::join_texts(host_.language(), std::vector{row->label, button_text(kind)});
    if (row != nullptr && kind == ButtonKind::remove_blocked)
        element.help = used_by_text(*row);
    return element;
}

std::string RuntimesPage::item_tooltip(const SettingsItem& item) const
{
    if (item.kind != item_kind::runtimes_button)
        return {};
    const auto* row = row_of(item);
    return row != nullptr && button_kind(*row) == ButtonKind::remove_blocked ? used_by_text(*row) : std::string();
}

void RuntimesPage::card_elements(std::vector<PageElement>& out) const
{
    SettingsPage::card_elements(out);
    auto language = host_.language();
    for (std::size_t group = 0; group < model_.groups.size() && group < layout_.rows.size(); ++group) {
        const auto& title = model_.groups[group].title;
        const auto& rows = model_.groups[group].rows;
        for (std::size_t at = 0; at < rows.size() && at < layout_.rows[group].size(); ++at) {
            const auto& row = rows[at];
            const auto& rects = layout_.rows[group][at];
            auto id = "runtime/" + row.name + "/" + row.version;
            // The row holds its texts and its button; a download under way is told as its help.
            auto status = status_text(row);
            bool downloading = button_kind(row) == ButtonKind::cancel;
            // A card of several runtimes (web servers, tools) names each row by its runtime.
            auto label = model_.groups[group].kind.empty() ? runtime_display_name(row.name) : title;
            // A state that only repeats "Installed" adds nothing.
            auto state = downloading || status == ui_text(language, UiTextId::installed) ? std::string() : status;
            auto element = access::make_text_element(id, runtime_row_text(label, row, state, language));
            element.role = access::ElementRole::group;
            element.help = downloading ? status : std::string();
            element.position_in_set = static_cast<std::int32_t>(at) + 1;
            element.size_of_set = static_cast<std::int32_t>(rows.size());
            element.rect = rects.row;
            out.push_back({std::move(element), true, true});
            const auto* job = find_download_job(row, downloads_);
            auto fraction = job != nullptr ? download_fraction(*job) : std::nullopt;
            if (!fraction || rects.progress.empty())
                continue;
            auto progress = access::make_progress_element(id + "/progress", label_with_value(label, row), *fraction);
            progress.help = status;
            progress.rect = rects.progress;
            out.push_back({std::move(progress), false, false});
        }
    }
}

}  // namespace zephrakon::window
