#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result/result.h"
#include "window/firstrun/ports_settings.h"
#include "window/servers/request_waits.h"
#include "window/servers/server_item_kinds.h"
#include "window/servers/server_page.h"
#include "window/settings/page_painting.h"
#include "window/shell/edit_box.h"

// The Ports and HTTPS page: the web ports (a choice of four, two port fields for the last), the
// two HTTPS switches and the local certificate authority, trusted in or removed from the
// browsers' certificate databases. What it shows comes from the service's web settings; each
// change goes to the service at once and shows until every request has been answered.
namespace zephrakon::window {

// What the page asks of the world; the real one uses the service worker, the browsers'
// databases and the desktop's opener, tests record.
struct PortsSystem {
    // The worker's web settings exchange "get", "set", "ca" or "reload": its id, which its reply
    // names in a later snapshot's web results (0 when nothing was sent).
    std::function<RequestId(std::string_view name, nlohmann::json params)> send;
    // Adds the certificate to the browsers' databases, or takes it out; a refusal may be the
    // user's no (core::user_said_no).
    std::function<base::Result<void>(const std::vector<std::uint8_t>& der)> trust;
    std::function<base::Result<void>(const std::vector<std::uint8_t>& der)> untrust;
    // Hands a file to the desktop's handler for its type, the path as one argument.
    std::function<base::Result<void>(const std::string& path)> open_file;
    // Makes a port field's control (none in tests without one); `key` gets Tab, Enter and Escape.
    std::function<void(EditBox& box, std::int32_t control_id, KeyCallback key)> make_box;
};

[[nodiscard]] PortsSystem real_ports_system(SettingsHost& host);

// A certificate file the page opens: a regular file whose name ends in ".crt".
[[nodiscard]] bool is_certificate_file(const std::string& path);

// The port fields' control ids: http, then https.
inline constexpr std::int32_t PortFieldIds = 2000;

class PortsPage final : public ServerPage {
public:
    PortsPage(SettingsHost& host, PortsSystem system);
    ~PortsPage() override;

    void paint_texts(window::Canvas& canvas) override;
    void command(const SettingsItem& item) override;
    void on_entry() override;
    [[nodiscard]] access::UiElement item_element(const SettingsItem& item) const override;

    // The choice shown: what was sent, else 3 while typing ports, else the service's.
    [[nodiscard]] int port_choice() const;
    // The HTTPS switch shown (0 projects, 1 shared sites).
    [[nodiscard]] bool https_switch(int which) const;
    [[nodiscard]] bool loaded() const override { return settings_.has_value(); }
    [[nodiscard]] const std::optional<PortsSettings>& settings() const { return settings_; }
    [[nodiscard]] std::optional<UiTextId> port_error() const { return port_error_; }
    [[nodiscard]] int outstanding() const { return outstanding_; }
    // The port field (0 http, 1 https); null before the page opened.
    [[nodiscard]] EditBox* port_field(int which) const;
    [[nodiscard]] EditBox* item_line(const SettingsItem& item) const override;
    // Enter in a field, or the Use button.
    void apply_ports();

private:
    struct Layout {
        window::Rect title;
        window::Rect description;
        window::Rect loading;
        window::Rect web_card;
        window::Rect web_title;
        std::array<ChoiceRowRects, 4> choices;
        window::Rect http_label;
        window::Rect https_label;
        window::Rect http_field;
        window::Rect https_field;
        window::Rect use;
        window::Rect error;
        window::Rect in_use;
        std::vector<std::pair<window::Rect, std::string>> conflicts;
        window::Rect https_card;
        window::Rect https_title;
        std::array<ChoiceRowRects, 2> switches;
        std::array<window::Rect, 2> tracks;
        window::Rect https_note;
        window::Rect ca_card;
        window::Rect ca_title;
        window::Rect status;
        window::Rect trust;
        window::Rect remove;
        window::Rect open;
        window::Rect closing;
    };

    std::int32_t arrange(const PageArea& area) override;
    void place_items() override;
    void paint_controls(window::Canvas& canvas) override;

    void load();
    void make_fields();
    void fill_fields();
    void place_fields();
    void drop_fields();
    bool read_snapshot(const Snapshot& snapshot) override;
    [[nodiscard]] bool busy() const override { return loading_ || outstanding_ != 0; }
    void read_again() override { load(); }
    void drop_lines() override { drop_fields(); }
    [[nodiscard]] EditBox* line_of(std::int32_t control_id) const override;
    void line_changed(std::int32_t control_id, const EditBox& line) override;
    void on_left() override;
    bool field_key(std::int32_t id, std::uint64_t key);
    void set_web_settings(nlohmann::json change);
    void choose(int index);
    void trust_command();
    void trust_ca();
    void remove_ca();
    // Adds the authority to the browsers' databases, or takes it out of them.
    void change_trust(bool add);
    void open_certificate();
    // What the page does with the reply of a request it sent: the exchange's name, in order.
    enum class Wait : std::uint8_t { get, set, ca, reload };

    void ask(Wait wait, nlohmann::json params);
    void read_reply(const WebResult& reply, Wait wait);
    [[nodiscard]] bool buttons_enabled() const;
    [[nodiscard]] std::string choice_description(int index) const;
    std::int32_t layout_web(std::int32_t left, std::int32_t right, std::int32_t top);
    std::int32_t layout_https(std::int32_t left, std::int32_t right, std::int32_t top);
    std::int32_t layout_ca(std::int32_t left, std::int32_t right, std::int32_t top);

    PortsSystem system_;
    std::optional<PortsSettings> settings_;
    bool loading_ = false;
    int outstanding_ = 0;  // the changes, authority and reload requests out
    RequestWaits<Wait> waits_;
    std::optional<int> pending_choice_;
    bool custom_editing_ = false;
    std::array<std::optional<bool>, 2> pending_switches_;
    std::optional<UiTextId> port_error_;
    bool trust_after_create_ = false;
    std::optional<bool> served_tls_;  // the last snapshot's: nginx serves TLS
    std::array<std::unique_ptr<EditBox>, 2> fields_;
    Layout layout_;
};

}  // namespace zephrakon::window
