#include "window/settings/runtimes_page.h"

#include <algorithm>

#include "platform/ui/native_window.h"
#include "platform/ui/popup_menu.h"
#include "window/access/element_makers.h"
#include "window/access/element_texts.h"
#include "window/settings/settings_elements.h"
#include "window/shell/ui_text.h"
#include "window/worker/command.h"
#include "window/worker/service_worker.h"

namespace zephrakon::window {

using window::Rect;

RuntimesPage::RuntimesPage(SettingsHost& host)
    : SettingsPage(host)
{
}

void RuntimesPage::rebuild()
{
    const auto& snapshot = host_.snapshot();
    model_ = build_runtimes_list(reply_, snapshot.installed_runtimes_loaded ? &snapshot.installed_runtimes : nullptr,
                                 host_.language(), snapshot.databases);
}

void RuntimesPage::reload()
{
    if (auto* worker = host_.worker())
        worker->load_runtime_list(false);
}

void RuntimesPage::on_snapshot(const Snapshot& snapshot, bool)
{
    auto language = host_.language();
    downloads_ = snapshot.downloads;
    for (const auto& label : snapshot.done_labels) {
        installing_.erase(label);
        removing_.erase(label);
        for (auto it = pending_defaults_.begin(); it != pending_defaults_.end();) {
            if (label == default_label(it->first))
                it = pending_defaults_.erase(it);
            else
                ++it;
        }
    }
    // A download ends when its label has no progress any more.
    for (auto it = installing_.begin(); it != installing_.end();) {
        if (snapshot.download_texts.count(*it) == 0 && snapshot.runtime_list)
            it = installing_.erase(it);
        else
            ++it;
    }
    if (snapshot.runtime_list) {
        reply_ = read_runtime_list_reply(reply_, *snapshot.runtime_list);
        loaded_ = true;
        checking_ = false;
    } else if (!snapshot.runtime_list_error.empty()) {
        host_.show_notice(ui_text_format(language,
                                         checking_ ? UiTextId::couldnt_check_updates : UiTextId::couldnt_read_runtimes,
                                         {host_.ltr_text(snapshot.runtime_list_error)}),
                          true);
        checking_ = false;
    }
    if (!snapshot.settings_error.empty())
        host_.show_notice(snapshot.settings_error, true);
    rebuild();
}

RuntimesPage::ButtonKind RuntimesPage::button_kind(const RuntimeRow& row) const
{
    if (find_download_job(row, downloads_) != nullptr)
        return ButtonKind::cancel;
    if (installing_.count(runtime_install_label(row.name, row.version)) != 0 ||
        removing_.count(remove_runtime_key(row.name, row.version)) != 0)
        return ButtonKind::busy;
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
    case ButtonKind::busy:
        return std::string(ui_text(language, UiTextId::starting));
    default:
        return {};
    }
}

std::string RuntimesPage::status_text(const RuntimeRow& row) const
{
    auto language = host_.language();
    if (const auto* job = find_download_job(row, downloads_))
        return download_state_text(*job, language);
    if (removing_.count(remove_runtime_key(row.name, row.version)) != 0)
        return std::string(ui_text(language, UiTextId::runtimes_removing));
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
            if (group.default_options[at].value == pending->second)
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
    pending_defaults_[card.kind] = value;
    host_.clear_notice();
    worker->set_default_runtime(card.kind, value);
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
        worker->install_runtimes(label, {{row->name, row->version}});
        break;
    }
    case ButtonKind::remove:
        removing_.insert(remove_runtime_key(row->name, row->version));
        worker->remove_runtime(row->name, row->version);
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
    auto element = access::make_button_element(element_id(item), "",
                                               kind != ButtonKind::busy && kind != ButtonKind::remove_blocked);
    if (row != nullptr)
        element.name = row->label + ", " + button_text(kind);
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

void RuntimesPage::card_elements(std::vector<access::UiElement>& out) const
{
    std::vector<std::string> names;
    for (const auto& group : model_.groups)
        names.push_back(group.kind.empty() ? group.title : group.kind);
    std::vector<std::string_view> views(names.begin(), names.end());
    add_card_elements("runtimes/", views, layout_.cards, out);
    for (std::size_t group = 0; group < model_.groups.size() && group < layout_.rows.size(); ++group) {
        const auto& rows = model_.groups[group].rows;
        for (std::size_t at = 0; at < rows.size() && at < layout_.rows[group].size(); ++at) {
            const auto& rects = layout_.rows[group][at];
            const auto* job = find_download_job(rows[at], downloads_);
            auto fraction = job != nullptr ? download_fraction(*job) : std::nullopt;
            if (!fraction || rects.progress.empty())
                continue;
            auto progress = access::make_text_element("runtime/" + rows[at].name + "/" + rows[at].version + "/progress",
                                                      model_.groups[group].title);
            progress.role = access::ElementRole::progress_bar;
            progress.range_value = *fraction;
            progress.help = status_text(rows[at]);
            progress.rect = rects.progress;
            out.push_back(std::move(progress));
        }
    }
}

}  // namespace zephrakon::window
