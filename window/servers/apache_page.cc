/*
 * Loads the service's card, gathers the user's changes over it and sends them back as one request.
 * A request goes out through system_.send, and waits_ keeps its id with what the reply is for;
 * read_snapshot later matches replies by id and passes them to read_card_reply or open_reply.
 * card_ and edits_ are what commands, accessibility elements and the layout all read, while
 * loading_ and saving_ mark requests still out. A module item carries only a cell number, which is
 * turned into a name through the lists of the last layout.
 */
#include "window/servers/apache_page.h"

#include "client/config_files.h"
#include "core/encodings/text_direction.h"
#include "platform/ui/native_window.h"
#include "platform/ui/window_messages.h"
#include "window/access/control_elements.h"
#include "window/access/element_makers.h"
#include "window/access/element_texts.h"
#include "window/servers/edit_line_focus.h"
#include "window/servers/server_page_system.h"
#include "window/settings/settings_elements.h"
#include "window/shell/ui_text.h"
#include "window/worker/service_worker.h"

namespace zephrakon::window {

// The lambdas hold `host` by reference, so it must outlive the system returned here and the page
// that keeps it.
ApacheSystem real_apache_system(SettingsHost& host)
{
    ApacheSystem system;
    system.send = [&host](client::Request request) -> RequestId {
        auto* worker = host.worker();
        return worker != nullptr ? worker->send(std::move(request)) : 0;
    };
    system.open_file = [](const std::string& path) { return open_in_desktop(path); };
    system.make_box = [&host](EditBox& box, std::int32_t id, KeyCallback key) {
        make_server_edit_line(host, box, id, std::move(key), LineFlow::page);
    };
    system.ask = [&host](const std::string& question) { return ask_leave_question(host, question); };
    // Menu ids start at 100: position 2 goes out as id 102 and comes back as 2. An id below 100 or
    // past the last label counts as no choice, and `checked` equal to the number of labels ticks
    // no entry.
    system.choose = [&host](const std::vector<std::string>& labels, std::size_t checked,
                            const window::Rect& anchor) -> std::optional<std::size_t> {
        std::vector<platform::MenuEntry> entries;
        for (std::size_t at = 0; at < labels.size(); ++at)
            entries.push_back({100 + static_cast<int>(at), labels[at], true, at == checked, false, nullptr});
        auto chosen = server_page_menu(host, entries, anchor);
        if (chosen < 100 || static_cast<std::size_t>(chosen - 100) >= labels.size())
            return std::nullopt;
        return static_cast<std::size_t>(chosen - 100);
    };
    system.window_key = [&host](std::uint64_t key) { pass_key_to_window(host, key); };
    return system;
}

// The base is built before the members, so it reads system.ask while `system` is still whole; only
// then is the rest moved into system_.
ApachePage::ApachePage(SettingsHost& host, ApacheSystem system)
    : ServerPage(host, 5, UiTextId::apache, "apache/card/", system.ask)
    , system_(std::move(system))
{
}

ApachePage::~ApachePage() = default;

void ApachePage::on_entry()
{
    make_box();
    load();
}

// Starts over from nothing: the pending edits go with the old card, because they only have meaning
// relative to it. The search text is left alone.
void ApachePage::load()
{
    card_.reset();
    edits_ = {};
    show_all_ = false;
    loading_ = true;
    // Asked again, the page reads only the newest answer.
    waits_.expect_only(system_.send(client::requests::apache_settings()), Wait::load);
    host_.relayout();
    host_.repaint();
}

// Called at each entry and does nothing while the box exists. After drop_lines() has released it,
// the next entry makes a new one and fills it from search_, so the filter and the visible text
// agree again.
void ApachePage::make_box()
{
    if (search_box_)
        return;
    search_box_ = std::make_unique<EditBox>();
    if (system_.make_box)
        system_.make_box(*search_box_, ApacheSearchId, [this](std::uint64_t key) { return search_key(key); });
    auto name = ui_text(host_.language(), UiTextId::find_module);
    search_box_->set_placeholder(name);
    if (auto* control = search_box_->control())
        control->set_access_name(name);
    search_box_->set_text(search_);
}

void ApachePage::on_left()
{
    take_focus_from_lines(host_, {search_box_.get()});
}

// Every path returns true. Enter has no work to do, since the list already follows each change of
// the text. Escape works in two steps: the first empties a filled box, the next finds it empty and
// goes to the window.
bool ApachePage::search_key(std::uint64_t key)
{
    if (key == platform::VK_RETURN)
        return true;
    if (key == platform::VK_ESCAPE && !search_.empty()) {
        // Cleared here as well as in the box, so the layout below already sees the unfiltered
        // list.
        search_.clear();
        if (search_box_)
            search_box_->set_text("");
        host_.relayout();
        host_.repaint();
        return true;
    }
    // Tab, Ctrl+Tab, and Escape in an empty box: the window's own keys.
    if (system_.window_key)
        system_.window_key(key);
    return true;
}

// The control id is ignored because the page has a single edit line. The text is stored before the
// relayout, which filters by search_ and not by the box.
void ApachePage::line_changed(std::int32_t, const EditBox& line)
{
    search_ = line.text();
    host_.relayout();
    host_.repaint();
}

void ApachePage::command(const SettingsItem& item)
{
    switch (item.kind) {
    case item_kind::apache_version:
        choose_version();
        break;
    case item_kind::apache_runtimes:
        host_.open_page(1);
        break;
    case item_kind::apache_find:
        if (search_box_ && search_box_->control())
            search_box_->control()->focus();
        break;
    // Switches stay put while a save is out: its successful reply empties edits_, and a change
    // made in between would be lost with it.
    case item_kind::apache_module: {
        auto name = cell_module(item.sub_index);
        if (!card_ || saving_ || name.empty())
            break;
        card_->toggle_module(edits_, name);
        host_.relayout();
        break;
    }
    case item_kind::apache_more:
        show_all_ = !show_all_;
        host_.relayout();
        break;
    case item_kind::apache_final_conf:
        open_conf(true);
        break;
    case item_kind::apache_edit_conf:
        open_conf(false);
        break;
    case item_kind::apache_discard:
        discard();
        break;
    case item_kind::apache_save:
        (void)save();
        break;
    default:
        break;
    }
}

// Uses the names stored by the last layout instead of filtering again, so a cell number keeps
// meaning the module laid out in that cell.
std::string ApachePage::cell_module(std::int32_t cell) const
{
    if (cell < 0 || static_cast<std::size_t>(cell) >= layout_.cell_names.size())
        return {};
    return layout_.cell_names[static_cast<std::size_t>(cell)];
}

// Only asks for the path; the file is opened in open_reply once the answer is in. Without a
// connection it returns before touching the notice, so one already shown stays.
void ApachePage::open_conf(bool final_conf)
{
    if (!host_.connected())
        return;
    host_.clear_notice();
    auto request = final_conf ? client::requests::apache_final_conf() : client::requests::apache_custom_conf();
    waits_.expect(system_.send(std::move(request)), final_conf ? Wait::final_conf : Wait::custom_conf);
    host_.relayout();
}

// Entry 0 is "newest installed" and the versions follow, so menu position 1 is versions[0].
void ApachePage::choose_version()
{
    if (!card_ || card_->versions.empty() || saving_ || !system_.choose)
        return;
    std::vector<std::optional<std::string>> entries = {std::nullopt};
    entries.insert(entries.end(), card_->versions.begin(), card_->versions.end());
    std::vector<std::string> labels;
    // The number of entries means "nothing ticked yet". The loop replaces it at the first match
    // only, so a repeated version gets one tick, and a chosen version that is no longer in the
    // list gets none.
    std::size_t checked = entries.size();
    auto chosen = apache_chosen_version(*card_, edits_);
    for (std::size_t at = 0; at < entries.size(); ++at) {
        labels.push_back(apache_version_label(*card_, entries[at], host_.language()));
        if (checked == entries.size() && apache_same_version(entries[at], chosen))
            checked = at;
    }
    // The card is tested again after the menu closes, since a reload meanwhile may have taken it
    // away. `entries` is a copy, so the picked position still fits it.
    host_.begin_modal();
    auto picked = system_.choose(labels, checked, layout_.head.version);
    if (!host_.end_modal() || !picked || *picked >= entries.size() || !card_)
        return;
    // Picking what the service already has removes the edit instead of storing an equal one. With
    // 2.4.62 chosen, picking 2.4.58 sets the edit and picking 2.4.62 again drops it.
    if (apache_same_version(entries[*picked], card_->chosen))
        edits_.version.reset();
    else
        edits_.version = entries[*picked];
    host_.relayout();
    host_.repaint();
}

// The edits stay in place while the request is out and are emptied only by a successful reply, so
// a failed save leaves them for another try.
bool ApachePage::save()
{
    if (!card_ || !edits_.pending() || saving_)
        return false;
    if (refuse_while_stopped(host_, UiTextId::couldnt_save))
        return false;
    saving_ = true;
    host_.clear_notice();
    waits_.expect(system_.send(client::requests::apache_settings_change(edits_)), Wait::save);
    host_.relayout();
    host_.repaint();
    return true;
}

// Refused while a save is out, as the request already carries these edits.
void ApachePage::discard()
{
    if (saving_)
        return;
    edits_ = {};
    host_.relayout();
    host_.repaint();
}

std::string ApachePage::leave_question() const
{
    return std::string(ui_text(host_.language(), UiTextId::save_your_changes_apache));
}

// Replies to requests this page isn't waiting for are skipped. The result is true when at least
// one reply was its own.
bool ApachePage::read_snapshot(const Snapshot& snapshot)
{
    bool any = false;
    for (const auto& reply : snapshot.method_results) {
        auto wait = waits_.take(reply.request);
        if (!wait)
            continue;
        if (*wait == Wait::load || *wait == Wait::save)
            read_card_reply(reply, *wait == Wait::save);
        else
            open_reply(reply, *wait == Wait::final_conf);
        any = true;
    }
    return any;
}

// Load and save are both answered with the full settings, so success replaces the whole card
// either way. After a failed save the former card stays; after a failed load there is still none.
void ApachePage::read_card_reply(const MethodResult& reply, bool saved)
{
    auto language = host_.language();
    // Released before the reply is looked at, so a refused save unlocks the page just as a
    // successful one does.
    if (saved)
        saving_ = false;
    if (!reply.error.empty() || !reply.result) {
        auto error = host_.ltr_text(reply.error);
        if (saved) {
            save_refused();
            host_.show_notice(ui_text_format(language, UiTextId::couldnt_save, {error}), true);
        } else {
            loading_ = false;
            host_.show_notice(ui_text_format(language, UiTextId::couldnt_read_apaches_settings, {error}), true);
        }
        return;
    }
    auto settings = client::read_apache_settings(*reply.result);
    if (!settings)
        return;
    card_ = ApacheCard{std::move(*settings)};
    loading_ = false;
    if (!saved)
        return;
    // The new card already holds what was saved. The edits go before save_done() runs, so
    // has_changes() no longer counts them there.
    edits_ = {};
    host_.show_notice(
        ui_text(language, card_->restarting ? UiTextId::saved_apache_restarting_with_them : UiTextId::php_saved),
        false);
    save_done();
}

// `path` stays empty for an error or a missing result, so a single test covers both, along with a
// result that names no path.
void ApachePage::open_reply(const MethodResult& reply, bool final_conf)
{
    auto language = host_.language();
    std::string path;
    if (reply.error.empty() && reply.result)
        path = client::read_config_file_path(*reply.result);
    if (path.empty()) {
        host_.show_notice(ui_text_format(language, UiTextId::couldnt_open_file, {host_.ltr_text(reply.error)}), true);
        return;
    }
    if (!system_.open_file || !system_.open_file(path)) {
        host_.show_notice(ui_text_format(language, UiTextId::couldnt_open_file, {host_.ltr_text(path)}), true);
        return;
    }
    host_.show_notice(ui_text(language,
                              final_conf ? UiTextId::opened_in_text_editor_final_httpd_conf
                                         : UiTextId::opened_in_text_editor_apache_checks),
                      false);
}

// The enabled states follow the conditions under which the commands act, so a control isn't
// offered when its command would do nothing.
access::UiElement ApachePage::item_element(const SettingsItem& item) const
{
    auto id = element_id(item);
    auto language = host_.language();
    bool connected = host_.connected();
    switch (item.kind) {
    case item_kind::apache_version: {
        auto value =
            card_ ? apache_version_label(*card_, apache_chosen_version(*card_, edits_), language) : std::string();
        return head_version_element(access::make_version_combo_element(id, "Apache",
                                                                       ui_text(language, UiTextId::apache_version),
                                                                       value, !saving_, language),
                                    layout_.head);
    }
    case item_kind::apache_find: {
        auto element = access::make_text_element(id, ui_text(language, UiTextId::find_module));
        element.role = access::ElementRole::edit_line;
        element.focusable = true;
        element.value = search_;
        return element;
    }
    case item_kind::apache_module: {
        auto name = cell_module(item.sub_index);
        const auto* row = card_ ? card_->find_module(name) : nullptr;
        // The tick shows the state with edits and dependencies counted in, not just the module's
        // own switch. A cell without a row in the card reads as off and disabled.
        return access::make_toggle_element(id, name, row != nullptr && apache_module_on(*card_, edits_, name),
                                           row != nullptr && !saving_ && !apache_module_need(*card_, edits_, *row));
    }
    case item_kind::apache_more: {
        auto element = access::make_hyperlink_element(id, "");
        element.focusable = true;
        return element;
    }
    case item_kind::apache_discard:
        return access::make_button_element(id, "", edits_.pending() && !saving_);
    // Saving needs the service; discarding above only resets edits_ here, so it works without a
    // connection.
    case item_kind::apache_save:
        return access::make_button_element(id, "", edits_.pending() && !saving_ && connected);
    case item_kind::apache_runtimes:
    case item_kind::apache_final_conf:
    case item_kind::apache_edit_conf:
        return access::make_button_element(id, "", connected);
    default:
        return SettingsPage::item_element(item);
    }
}

}  // namespace zephrakon::window
