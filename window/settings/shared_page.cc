#include "window/settings/shared_page.h"

#include <algorithm>
#include <array>

#include "client/requests.h"
#include "platform/ui/native_window.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/questions.h"
#include "window/access/element_makers.h"
#include "window/projects/missing_runtimes.h"
#include "window/projects/project_rules.h"
#include "window/settings/settings_elements.h"
#include "window/shell/ui_text.h"
#include "window/worker/command.h"
#include "window/worker/service_worker.h"

namespace zephrakon::window {

namespace {

// The rows' names, which the page's requests out are kept under; the switch's is none of theirs.
constexpr std::string_view SwitchRow = "";
constexpr std::string_view PhpRow = "php";
constexpr std::string_view DatabaseRow = "database";
constexpr std::string_view WebRow = "web";
constexpr std::string_view FolderRow = "dir";

// The change a choice row asks for; the database row's values are runtime names ("mariadb-11.4").
client::Request choice_change(std::string_view row, const std::optional<std::string>& value)
{
    if (row == PhpRow)
        return client::requests::shared_php(value);
    if (row == WebRow)
        return client::requests::shared_web(value.value_or(std::string()));
    constexpr std::string_view MariaDbPrefix = "mariadb-";
    std::optional<std::string> series = value;
    if (series && series->starts_with(MariaDbPrefix))
        series->erase(0, MariaDbPrefix.size());
    return client::requests::shared_database(series);
}

}  // namespace

std::string shared_address_pattern(const SharedSitesInfo& shared)
{
    std::string host = "localhost";
    if (is_localhost_root_url(shared.address)) {
        auto after = shared.address.find("//");
        host = after == std::string::npos ? shared.address : shared.address.substr(after + 2);
        if (!host.empty() && host.back() == '/')
            host.pop_back();
    }
    return host + "/<folder>/";
}

SharedSystem real_shared_system(bool right_to_left)
{
    SharedSystem system;
    system.pick_folder = [](platform::NativeWindow* owner, std::string_view title, std::string_view start) {
        return platform::choose_folder(owner, title, start);
    };
    system.show_folder = [](const std::string& folder) { return platform::open_folder(nullptr, folder); };
    system.choose = [right_to_left](platform::NativeWindow* owner, const std::vector<std::string>& labels,
                                    std::size_t checked, int x, int y) -> std::optional<std::size_t> {
        if (owner == nullptr)
            return std::nullopt;
        std::vector<platform::MenuEntry> entries;
        for (std::size_t at = 0; at < labels.size(); ++at)
            entries.push_back({100 + static_cast<int>(at), labels[at], true, at == checked, false, nullptr});
        auto chosen = platform::popup_menu(*owner, entries, x, y, right_to_left);
        if (chosen < 100)
            return std::nullopt;
        return static_cast<std::size_t>(chosen - 100);
    };
    return system;
}

SharedSitesPage::SharedSitesPage(SettingsHost& host, SharedSystem system)
    : SettingsPage(host, 7, UiTextId::shared_shared_sites, "shared/")
    , system_(std::move(system))
{
}

bool SharedSitesPage::shown_on() const
{
    return pending_on_.value_or(shared_.on);
}

std::string SharedSitesPage::shown_dir() const
{
    auto found = pending_.find(std::string(FolderRow));
    return found != pending_.end() && found->second ? *found->second : shared_.dir;
}

std::size_t SharedSitesPage::shown_choice(const VersionRow& row) const
{
    auto found = pending_.find(row.key);
    return window::shown_choice(row, found == pending_.end() ? nullptr : &found->second);
}

void SharedSitesPage::on_snapshot(const Snapshot& snapshot, bool)
{
    bool had_requests = !waiting_.empty();
    shared_ = snapshot.shared;
    for (RequestId id : snapshot.done_requests) {
        auto found = waiting_.find(id);
        if (found == waiting_.end())
            continue;
        const std::string row = std::move(found->second);
        waiting_.erase(found);
        // The row shows what was sent until the last change of it is answered.
        if (std::any_of(waiting_.begin(), waiting_.end(), [&row](const auto& out) { return out.second == row; }))
            continue;
        if (row == SwitchRow)
            pending_on_.reset();
        else
            pending_.erase(row);
    }
    if (!snapshot.error.empty() && (had_requests || copy_requested_)) {
        copy_requested_ = false;
        host_.show_notice(snapshot.error, true);
    }
    database_port_ = series_server_port(snapshot.databases, shared_.database);
    rows_ = shared_version_menus(shared_, snapshot.installed_runtimes, host_.language());
    state_ = shared_card_state(shared_, snapshot.installed_runtimes, host_.language());
}

void SharedSitesPage::copy_env_lines()
{
    auto* worker = host_.worker();
    if (!host_.connected() || copy_requested_ || worker == nullptr)
        return;
    copy_requested_ = true;
    host_.clear_notice();
    worker->shared_login();
    host_.relayout();
    host_.repaint();
}

bool SharedSitesPage::env_copied(bool ok)
{
    if (!copy_requested_)
        return false;
    copy_requested_ = false;
    auto language = host_.language();
    if (ok)
        host_.show_notice(ui_text(language, UiTextId::env_lines_clipboard), false);
    else
        host_.show_notice(ui_text_format(language, UiTextId::main_couldnt_open, {"clipboard"}), true);
    host_.repaint();
    return true;
}

std::string SharedSitesPage::database_detail() const
{
    auto address = database_port_ == 0 ? std::string("127.0.0.1") : "127.0.0.1:" + std::to_string(database_port_);
    return ui_text_format(host_.language(), UiTextId::user_can_create_databases,
                          {host_.ltr_text(address), host_.ltr_text("www"), host_.ltr_text("www_")});
}

void SharedSitesPage::send(client::Request change, std::string_view row)
{
    auto* worker = host_.worker();
    if (worker == nullptr)
        return;
    host_.clear_notice();
    waiting_[worker->set_shared(std::move(change))] = std::string(row);
    host_.relayout();
    host_.repaint();
}

void SharedSitesPage::change_www_folder()
{
    if (!host_.connected() || !shared_.loaded || picker_open_ || host_.modal_open())
        return;
    picker_open_ = true;
    host_.begin_modal();
    auto shown = shown_dir();
    auto picked = system_.pick_folder(host_.native(), ui_text(host_.language(), UiTextId::www_folder), shown);
    picker_open_ = false;
    if (!host_.end_modal())
        return;
    if (!picked) {
        host_.show_notice(ui_text_format(host_.language(), UiTextId::main_couldnt_open, {"folder picker"}), true);
        return;
    }
    // Byte for byte: another spelling of the name is another folder.
    if (picked->empty() || *picked == shown || !host_.connected())
        return;
    pending_[std::string(FolderRow)] = *picked;
    send(client::requests::shared_folder(*picked), FolderRow);
}

void SharedSitesPage::choose(std::size_t row)
{
    if (row >= rows_.size() || row >= layout_.boxes.size() || !host_.connected() || !system_.choose)
        return;
    const auto& choices = rows_[row];
    std::vector<std::string> labels;
    for (const auto& option : choices.choices)
        labels.push_back(option.label);
    auto shown = shown_choice(choices);
    const auto& box = layout_.boxes[row];
    // The canvas mirrors a right-to-left window; the menu takes the window's own pixels.
    auto x = box.left;
    if (host_.right_to_left() && host_.native() != nullptr)
        x = host_.native()->client_width() - box.right;
    auto chosen = system_.choose(host_.native(), labels, shown, x, box.bottom);
    if (!chosen || *chosen >= choices.choices.size() || *chosen == shown || !host_.connected() ||
        host_.current_page() != number())
        return;
    auto key = rows_[row].key;
    auto value = rows_[row].choices[*chosen].value;
    pending_[key] = value;
    send(choice_change(key, value), key);
}

void SharedSitesPage::command(const SettingsItem& item)
{
    switch (item.kind) {
    case item_kind::shared_switch:
        if (host_.connected() && shared_.loaded) {
            bool value = !shown_on();
            pending_on_ = value;
            send(client::requests::shared_on(value), SwitchRow);
        }
        break;
    case item_kind::shared_change:
        change_www_folder();
        break;
    case item_kind::shared_open:
        if (!system_.show_folder(shown_dir()))
            host_.show_notice(
                ui_text_format(host_.language(), UiTextId::main_couldnt_open, {host_.ltr_text(shown_dir())}), true);
        break;
    case item_kind::shared_field:
        if (item.sub_index >= 0)
            choose(static_cast<std::size_t>(item.sub_index));
        break;
    case item_kind::shared_copy_env:
        copy_env_lines();
        break;
    default:
        break;
    }
}

access::UiElement SharedSitesPage::item_element(const SettingsItem& item) const
{
    auto id = element_id(item);
    auto language = host_.language();
    switch (item.kind) {
    case item_kind::shared_switch:
        return access::make_switch_element(id, ui_text(language, UiTextId::shared_shared_sites), shown_on(),
                                           host_.connected(), language);
    case item_kind::shared_change:
        return access::make_button_element(id, "", host_.connected() && !picker_open_);
    case item_kind::shared_field: {
        auto row = static_cast<std::size_t>(std::max(item.sub_index, 0));
        if (row >= rows_.size())
            return access::make_button_element(id, "", true);
        std::vector<std::string> labels;
        for (const auto& option : rows_[row].choices)
            labels.push_back(option.label);
        auto element = access::make_choice_element(id, rows_[row].label, labels, shown_choice(rows_[row]));
        element.enabled = host_.connected();
        return element;
    }
    case item_kind::shared_copy_env:
        return access::make_button_element(id, ui_text(language, UiTextId::copy_env_lines),
                                           host_.connected() && !copy_requested_);
    default:
        return access::make_button_element(id, "", true);
    }
}

void SharedSitesPage::card_elements(std::vector<PageElement>& out) const
{
    SettingsPage::card_elements(out);
    // The database login is a group of its own inside the card, named by its first line.
    if (layout_.database_card.empty())
        return;
    auto login = access::make_text_element("shared/card/login", "");
    login.role = access::ElementRole::group;
    login.rect = layout_.database_card;
    out.push_back({std::move(login), true, false});
}

}  // namespace zephrakon::window
