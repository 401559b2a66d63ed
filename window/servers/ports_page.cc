/*
 * Keeps the page's state in step with the user, the service and the certificate databases. A
 * command becomes a request through system_.send, and ask files the returned id in waits_;
 * read_snapshot later matches replies to those ids, and read_reply stores what they bring in
 * settings_. Until outstanding_ is back at zero, pending_choice_ and pending_switches_ stand in
 * front of settings_, so the page shows what was asked for. Trusting or removing the authority
 * changes the databases directly and then asks the service to reload.
 */
#include "window/servers/ports_page.h"

#include <filesystem>

#include "client/web_switches.h"
#include "core/encodings/base64_hex.h"
#include "core/trust/root_store.h"
#include "platform/ui/native_window.h"
#include "platform/ui/window_messages.h"
#include "window/access/control_elements.h"
#include "window/access/element_makers.h"
#include "window/firstrun/port_pair.h"
#include "window/servers/edit_line_focus.h"
#include "window/servers/server_page_system.h"
#include "window/settings/settings_elements.h"
#include "window/shell/desktop_programs.h"
#include "window/shell/ui_text.h"
#include "window/worker/service_worker.h"

namespace zephrakon::window {

namespace {

// Indexed by the value of PortsPage::Wait, so both lists must keep the same order: Wait::ca is 2
// and picks "ca".
constexpr std::string_view WaitNames[] = {"get", "set", "ca", "reload"};

}  // namespace

// The extension is compared with case, so "root.CRT" is refused. A file named just ".crt" is
// refused too, since std::filesystem sees a name there and no extension.
bool is_certificate_file(const std::string& path)
{
    // Passing an error code keeps is_regular_file from throwing; a missing or unreachable path
    // then just answers false.
    std::error_code failure;
    std::filesystem::path file(path);
    return file.extension() == ".crt" && std::filesystem::is_regular_file(file, failure);
}

// The functions for sending and for making boxes hold the host by reference, so the host must
// outlive the returned system.
PortsSystem real_ports_system(SettingsHost& host)
{
    PortsSystem system;
    system.send = [&host](std::string_view name, nlohmann::json params) -> RequestId {
        // The worker is looked up at each send rather than kept, so a missing one gives id 0
        // instead of a stale pointer.
        auto* worker = host.worker();
        return worker != nullptr ? worker->web_settings(name, std::move(params)) : 0;
    };
    system.trust = [](const std::vector<std::uint8_t>& der) -> base::Result<void> {
        ZEPH_TRY_VOID(core::trust_ca(der));
        return base::succeeded();
    };
    system.untrust = [](const std::vector<std::uint8_t>& der) { return core::untrust_ca(der); };
    system.open_file = [](const std::string& path) { return open_in_desktop(path); };
    system.make_box = [&host](EditBox& box, std::int32_t id, KeyCallback key) {
        make_server_edit_line(host, box, id, std::move(key), LineFlow::left_to_right);
    };
    return system;
}

// Nothing is asked of the service here; on_entry makes the fields and sends the first read.
PortsPage::PortsPage(SettingsHost& host, PortsSystem system)
    : ServerPage(host, 3, UiTextId::ports_https, "ports/card/", {})
    , system_(std::move(system))
{
}

PortsPage::~PortsPage() = default;

// The order of the tests matters. With the service on choice 0 and the user typing ports, the
// answer is 3; if choice 1 has been sent meanwhile, the pending 1 wins.
int PortsPage::port_choice() const
{
    if (pending_choice_)
        return *pending_choice_;
    if (custom_editing_)
        return 3;
    return settings_ ? port_mode_index(settings_->mode) : 0;
}

// A pending value hides the service's until the requests are answered. Any index other than 0
// means the shared sites, and both switches read as off before the settings arrive.
bool PortsPage::https_switch(int which) const
{
    auto index = static_cast<std::size_t>(which == 0 ? 0 : 1);
    if (pending_switches_[index])
        return *pending_switches_[index];
    if (!settings_)
        return false;
    return which == 0 ? settings_->https : settings_->shared_https;
}

EditBox* PortsPage::port_field(int which) const
{
    return fields_[static_cast<std::size_t>(which == 0 ? 0 : 1)].get();
}

// Gives null for items that aren't port fields, so callers can ask about any item.
EditBox* PortsPage::item_line(const SettingsItem& item) const
{
    if (item.kind != item_kind::ports_http && item.kind != item_kind::ports_https)
        return nullptr;
    return port_field(item.kind == item_kind::ports_http ? 0 : 1);
}

// Buttons wait for the counted requests, not for a plain read: load leaves outstanding_ alone.
bool PortsPage::buttons_enabled() const
{
    return host_.connected() && outstanding_ == 0;
}

// On a second visit settings_ may still hold the last answer, so the fields show those ports at
// once while the new read is out.
void PortsPage::on_entry()
{
    make_fields();
    load();
}

// Half-typed ports are given up: the choice shown falls back to the service's unless a sent one is
// still pending. Requests already out are not cancelled.
void PortsPage::on_left()
{
    take_focus_from_lines(host_, {fields_[0].get(), fields_[1].get()});
    custom_editing_ = false;
    port_error_.reset();
}

EditBox* PortsPage::line_of(std::int32_t control_id) const
{
    // A field is null before the first entry and after drop_fields, so it is tested before its id
    // is read.
    for (const auto& field : fields_) {
        if (field && field->control_id() == control_id)
            return field.get();
    }
    return nullptr;
}

// Typing again takes the last complaint about the ports away.
void PortsPage::line_changed(std::int32_t, const EditBox&)
{
    if (port_error_) {
        port_error_.reset();
        // The complaint has a row of its own in layout_web, so the rows below move up once it is
        // gone.
        host_.relayout();
        host_.repaint();
    }
}

// Sets loading_ first, which keeps read_snapshot from starting another read while this one is out.
void PortsPage::load()
{
    loading_ = true;
    // Read again, the page takes only the newest answer.
    waits_.forget(Wait::get);
    ask(Wait::get, nlohmann::json::object());
    host_.relayout();
    host_.repaint();
}

// Callers raise outstanding_ themselves before asking, except load, because read_reply lowers it
// for every kind of wait but get.
void PortsPage::ask(Wait wait, nlohmann::json params)
{
    auto name = WaitNames[static_cast<std::size_t>(wait)];
    waits_.expect(system_.send(name, std::move(params)), wait);
}

// Makes just the fields that are missing, so calling it again keeps existing text and focus, and
// calling it after drop_fields builds both anew. The ids are 2000 for http and 2001 for https.
void PortsPage::make_fields()
{
    for (int which = 0; which < 2; ++which) {
        auto& field = fields_[static_cast<std::size_t>(which)];
        if (field)
            continue;
        field = std::make_unique<EditBox>();
        auto id = PortFieldIds + which;
        // The box is made before its control is used below; without a make_box function control()
        // may stay null, hence the test there.
        if (system_.make_box)
            system_.make_box(*field, id, [this, id](std::uint64_t key) { return field_key(id, key); });
        // Named rather than an example number, so an empty field can't pass for a port in use.
        auto name = ui_text(host_.language(), which == 0 ? UiTextId::http_port : UiTextId::https_port);
        field->set_placeholder(name);
        if (auto* control = field->control()) {
            // Five characters are enough for the highest port, 65535.
            control->set_max_length(5);
            control->set_access_name(name);
        }
    }
    fill_fields();
}

void PortsPage::drop_fields()
{
    for (auto& field : fields_)
        field.reset();
}

// Copies the service's ports into the fields, leaving a field empty when the service names no
// port.
void PortsPage::fill_fields()
{
    if (!fields_[0] || !fields_[1] || !settings_)
        return;
    for (int which = 0; which < 2; ++which) {
        auto& field = *fields_[static_cast<std::size_t>(which)];
        // Focus in either field leaves both untouched, so an answer that arrives while the user
        // types doesn't replace half of the pair.
        if (field.control() != nullptr && field.control()->has_focus())
            return;
    }
    auto text = [](const std::optional<std::int32_t>& port) { return port ? std::to_string(*port) : std::string(); };
    fields_[0]->set_text(text(settings_->http_port));
    fields_[1]->set_text(text(settings_->https_port));
}

// Enter applies the ports; the other keys the box reports go on to the window. Each is reported as
// handled.
bool PortsPage::field_key(std::int32_t, std::uint64_t key)
{
    if (key == platform::VK_RETURN)
        apply_ports();
    else
        pass_key_to_window(host_, key);
    return true;
}

// Sends one change and counts it. Without a connection or settings it shows a notice and counts
// nothing, so a pending value set by the caller lasts until the next snapshot, where read_snapshot
// finds outstanding_ at zero and drops it.
void PortsPage::set_web_settings(nlohmann::json change)
{
    if (!host_.connected() || !settings_) {
        host_.show_notice(ui_text_format(host_.language(), UiTextId::ports_couldnt_change,
                                         {std::string(ui_text(host_.language(),
                                                              UiTextId::zephrakon_stopped_answering_trying_again))}),
                          true);
        return;
    }
    // Counted before sending, to be taken off again when read_reply gets the answer.
    ++outstanding_;
    host_.clear_notice();
    ask(Wait::set, std::move(change));
}

// Both ports are checked and sent as a pair. An invalid pair sends nothing and leaves the typed
// text in place with the complaint shown.
void PortsPage::apply_ports()
{
    if (!fields_[0] || !fields_[1])
        return;
    UiTextId reason = UiTextId::type_port_numbers_1_to_65535;
    auto pair = parse_port_pair(fields_[0]->text(), fields_[1]->text(), reason);
    if (pair.valid) {
        port_error_.reset();
        // Set before the request goes out, so the fields stay open while the answer is awaited.
        pending_choice_ = 3;
        set_web_settings(ports_json(3, pair));
    } else {
        port_error_ = reason;
    }
    host_.relayout();
    host_.repaint();
}

// Picking the last choice opens the fields and sends nothing; the request waits for apply_ports.
// The other three are sent at once. settings_ must be held, which command has checked.
void PortsPage::choose(int index)
{
    if (index == 3) {
        custom_editing_ = true;
        // The layout has to run before the focus is moved, because the fields have no rectangle
        // until port_choice() is 3.
        host_.relayout();
        if (fields_[0] && fields_[0]->control() != nullptr) {
            fields_[0]->control()->focus();
            fields_[0]->control()->select_all();
        }
        return;
    }
    // Cleared before the comparison below, so port_choice() no longer answers 3 for typing.
    // Opening the fields and going back to the choice in force, say 0, therefore sends nothing.
    custom_editing_ = false;
    port_error_.reset();
    if (index != port_choice() || settings_->mode == "custom") {
        pending_choice_ = index;
        set_web_settings(ports_json(index, std::nullopt));
    }
    host_.relayout();
}

// Does nothing before the settings arrive, which lets the methods it calls read settings_
// directly.
void PortsPage::command(const SettingsItem& item)
{
    if (!settings_)
        return;
    switch (item.kind) {
    case item_kind::ports_choice:
        if (item.sub_index >= 0 && item.sub_index < 4)
            choose(item.sub_index);
        break;
    case item_kind::ports_http:
    case item_kind::ports_https:
        if (auto* field = port_field(item.kind == item_kind::ports_http ? 0 : 1); field && field->control())
            field->control()->focus();
        break;
    case item_kind::ports_use:
        apply_ports();
        break;
    case item_kind::ports_switch: {
        if (item.sub_index != 0 && item.sub_index != 1)
            break;
        // Flips the value shown, not the service's: with the service at off, a first click sends
        // on, and a second click before the answer sends off.
        bool value = !https_switch(item.sub_index);
        pending_switches_[static_cast<std::size_t>(item.sub_index)] = value;
        set_web_settings(
            (item.sub_index == 0 ? client::requests::https_change(value) : client::requests::shared_https_change(value))
                .params);
        host_.relayout();
        break;
    }
    case item_kind::ports_trust:
        trust_command();
        break;
    case item_kind::ports_remove:
        remove_ca();
        break;
    case item_kind::ports_open_cert:
        open_certificate();
        break;
    default:
        break;
    }
}

// An authority that already exists is trusted straight away. Otherwise the service is asked for
// one first, and trust_after_create_ has read_reply carry on when it arrives.
void PortsPage::trust_command()
{
    if (!buttons_enabled())
        return;
    if (settings_->ca.state != CaStatus::State::none && !settings_->ca.der.empty()) {
        trust_ca();
        return;
    }
    trust_after_create_ = true;
    ++outstanding_;
    host_.clear_notice();
    ask(Wait::ca, nlohmann::json::object());
}

void PortsPage::trust_ca()
{
    if (settings_)
        change_trust(true);
}

// Asks for no connection, since the databases are changed from here, but waits until no counted
// request is out.
void PortsPage::remove_ca()
{
    if (settings_ && !settings_->ca.der.empty() && outstanding_ == 0)
        change_trust(false);
}

// Needs settings_ to be held. Runs in the order decode, change the databases, tell the user, ask
// for a reload, and stops at the first step that fails.
void PortsPage::change_trust(bool add)
{
    struct Texts {
        UiTextId failed;
        UiTextId declined;
        UiTextId done;
    };
    const Texts texts = add
        ? Texts{UiTextId::not_added, UiTextId::not_added_declined, UiTextId::added_restart_browser_was_open}
        : Texts{UiTextId::not_removed, UiTextId::not_removed_declined, UiTextId::removed_from_browsers};
    auto language = host_.language();
    // The certificate travels as base64 text; decoding it before the modal part means unreadable
    // text never reaches the databases.
    auto der = core::base64_decode(settings_->ca.der);
    if (!der) {
        host_.show_notice(
            ui_text_format(language, texts.failed, {std::string(ui_text(language, UiTextId::certificate_cant_read))}),
            true);
        return;
    }
    host_.begin_modal();
    auto done = add ? system_.trust(*der) : system_.untrust(*der);
    // A false answer ends the method here, with neither a notice nor a reload, whatever came of
    // the change.
    if (!host_.end_modal())
        return;
    // A user's no is tested before other refusals, so it gets the plain notice and not the error
    // one.
    if (!done && core::user_said_no(done.refusal())) {
        host_.show_notice(ui_text(language, texts.declined), false);
    } else if (!done) {
        host_.show_notice(ui_text_format(language, texts.failed, {host_.ltr_text(done.error())}), true);
    } else {
        host_.show_notice(ui_text(language, texts.done), false);
        // The web front reads the databases' trust again and turns HTTPS on or off.
        if (add || host_.connected()) {
            // A removal made without a connection skips this request, as there would be no answer
            // to count down.
            ++outstanding_;
            ask(Wait::reload, nlohmann::json::object());
        }
    }
}

// The file is checked first and handed to the desktop only if it passes; both failures share one
// notice.
void PortsPage::open_certificate()
{
    if (!settings_ || settings_->ca.viewer.empty())
        return;
    const auto& path = settings_->ca.viewer;
    if (!is_certificate_file(path) || !system_.open_file(path))
        host_.show_notice(ui_text_format(host_.language(), UiTextId::couldnt_open_certificate, {host_.ltr_text(path)}),
                          true);
}

// Handles one answer. Reads are left out of the count, the authority's answer has a path of its
// own, and the rest replace settings_ as a whole. After an error or an unreadable result the last
// good settings stay.
void PortsPage::read_reply(const WebResult& reply, Wait wait)
{
    auto language = host_.language();
    if (wait != Wait::get && outstanding_ > 0)
        --outstanding_;
    if (wait == Wait::ca) {
        // A good answer updates just settings_ through read_ca_reply, so the new authority shows
        // even if it isn't trusted next.
        bool accepted = reply.error.empty() && reply.result && settings_ && read_ca_reply(*settings_, *reply.result);
        // Trust goes on only while the user is still on this page; after leaving, the authority
        // exists but the databases stay as they were.
        if (accepted && trust_after_create_ && host_.current_page() == number())
            trust_ca();
        else if (!accepted)
            host_.show_notice(
                ui_text_format(language, UiTextId::not_added,
                               {reply.error.empty() ? std::string(ui_text(language, UiTextId::certificate_cant_read))
                                                    : host_.ltr_text(reply.error)}),
                true);
        trust_after_create_ = false;
        return;
    }
    // Cleared before the error test, so a failed read doesn't leave the page busy.
    if (wait == Wait::get)
        loading_ = false;
    if (!reply.error.empty()) {
        auto id = wait == Wait::get ? UiTextId::couldnt_read_settings : UiTextId::ports_couldnt_change;
        host_.show_notice(ui_text_format(language, id, {host_.ltr_text(reply.error)}), true);
        return;
    }
    if (!reply.result)
        return;
    auto read = read_ports_settings(*reply.result);
    if (!read)
        return;
    settings_ = std::move(*read);
    // Typing ends once the service confirms custom ports. A switch flipped while ports are being
    // typed, with another mode in force, leaves the fields open.
    if (wait == Wait::set && settings_->mode == "custom")
        custom_editing_ = false;
    fill_fields();
}

// Takes the answers that belong to this page, then settles the pending values. Returns true also
// when just TLS changed, since the text about ports in use depends on it.
bool PortsPage::read_snapshot(const Snapshot& snapshot)
{
    bool any = false;
    for (const auto& reply : snapshot.web_results) {
        if (auto wait = waits_.take(reply.request)) {
            read_reply(reply, *wait);
            any = true;
        }
    }
    // Pending values go together after the last answer. With two switches clicked, the first
    // answer lowers the count from 2 to 1 and both keep their new look.
    if (outstanding_ == 0) {
        pending_choice_.reset();
        pending_switches_ = {};
    }
    // Trust given or taken elsewhere (zeph trust) turns TLS on or off: read the authority again.
    const bool tls_changed = served_tls_ && *served_tls_ != snapshot.servers.tls;
    // Stored before the test below, so one flip starts at most one read. The first snapshot has
    // nothing to compare with and starts none.
    served_tls_ = snapshot.servers.tls;
    if (tls_changed && settings_ && !loading_ && outstanding_ == 0)
        load();
    return any || tls_changed;
}

// Uses the same port_choice() and https_switch() as the painting, so accessibility tools are told
// the pending state too.
access::UiElement PortsPage::item_element(const SettingsItem& item) const
{
    auto id = element_id(item);
    switch (item.kind) {
    case item_kind::ports_choice: {
        auto element = access::make_radio_element(id, "", item.sub_index == port_choice(), true);
        element.invokable = true;
        return element;
    }
    case item_kind::ports_switch:
        return access::make_switch_element(id, "", https_switch(item.sub_index), host_.connected(), host_.language());
    // Stays enabled without a connection, because opening the file doesn't involve the service.
    case item_kind::ports_open_cert:
        return access::make_button_element(id, "", true);
    case item_kind::ports_http:
    case item_kind::ports_https: {
        bool http = item.kind == item_kind::ports_http;
        auto element =
            access::make_text_element(id, ui_text(host_.language(), http ? UiTextId::http_port : UiTextId::https_port));
        // Built as a text element for its name, then turned into an edit line whose value is what
        // the user has typed so far.
        element.role = access::ElementRole::edit_line;
        if (auto* field = port_field(http ? 0 : 1))
            element.value = field->text();
        return element;
    }
    default:
        return access::make_button_element(id, "", buttons_enabled());
    }
}

}  // namespace zephrakon::window
