#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result/result.h"
#include "client/requests.h"
#include "platform/ui/popup_menu.h"
#include "window/servers/database_card.h"
#include "window/servers/ini_card_head.h"
#include "window/servers/page_head.h"
#include "window/servers/request_waits.h"
#include "window/servers/save_bar.h"
#include "window/servers/server_item_kinds.h"
#include "window/servers/server_page.h"
#include "window/servers/server_page_system.h"
#include "window/servers/setting_edits.h"
#include "window/settings/page_painting.h"
#include "window/shell/edit_box.h"
#include "window/worker/command.h"

// The Database page: one installed MariaDB series at a time, its server with Start, Stop and
// Restart, its port and keep-running choice, eight my.ini settings as pending edits saved in one
// request, its my.ini files, root's password (shown, copied, set) and phpMyAdmin. Root's password
// is kept only while it is shown and wiped wherever the page held it.
namespace zephrakon::window {

// What the page asks of the world; the real one uses the service worker, the desktop's clipboard
// and opener and the window's question; tests record.
struct DatabaseSystem {
    // Queues a request: its id, which its reply names in a later snapshot's method results.
    std::function<RequestId(client::Request request)> send;
    // Hands a file to the desktop's handler for its type, the path as one argument.
    std::function<base::Result<void>(const std::string& path)> open_file;
    // Puts a secret on the clipboard with the password-manager hint; wipes the text either way.
    std::function<bool(std::string& secret)> copy_secret;
    std::function<LeaveAnswer(const std::string& question)> ask;
    // A menu under the rectangle: the chosen entry's id, 0 for none.
    std::function<int(const std::vector<platform::MenuEntry>& entries, const window::Rect& under)> menu;
    // Makes an edit line's control (none in tests without one); `key` gets Tab, Enter and Escape.
    std::function<void(EditBox& box, std::int32_t control_id, KeyCallback key)> make_box;
    // Hands a key a line doesn't use (Tab, Ctrl+Tab, Escape) to the window.
    std::function<void(std::uint64_t key)> window_key;
};

[[nodiscard]] DatabaseSystem real_database_system(SettingsHost& host);

// The edit lines' control ids: the port, the eight settings, the new password.
inline constexpr std::int32_t DatabaseFieldIds = 3000;

class DatabasePage final : public ServerPage {
public:
    DatabasePage(SettingsHost& host, DatabaseSystem system);
    ~DatabasePage() override;

    void paint_texts(window::Canvas& canvas) override;
    void command(const SettingsItem& item) override;
    void on_entry() override;
    [[nodiscard]] std::string element_id(const SettingsItem& item) const override;
    [[nodiscard]] access::UiElement item_element(const SettingsItem& item) const override;

    [[nodiscard]] const std::string& series() const { return series_; }
    [[nodiscard]] const std::optional<DatabaseCard>& card() const { return card_; }
    [[nodiscard]] const DatabaseServer& server() const { return server_; }
    [[nodiscard]] const DatabaseEdits& edits() const { return edits_; }
    [[nodiscard]] bool saving() const { return saving_; }
    [[nodiscard]] bool root_busy() const { return root_busy_; }
    // Root's password while it is shown; empty otherwise.
    [[nodiscard]] const std::string& shown_password() const { return root_password_; }
    [[nodiscard]] const std::string& root_error() const { return root_error_; }
    [[nodiscard]] const std::string& error_key() const { return refused_.key; }
    // Line 0 the port, 1 to 8 the settings, 9 the new password; null before the page opened.
    [[nodiscard]] EditBox* field(std::size_t line) const;
    [[nodiscard]] EditBox* item_line(const SettingsItem& item) const override;

    void load(const std::string& series);
    [[nodiscard]] bool save() override;
    void discard() override;
    void set_root_password();
    // The series menu's choice, asking first about pending edits.
    void choose_series(const std::string& series);
    // "MariaDB " and the newest installed version of the series shown.
    [[nodiscard]] std::string series_label() const;
    // The installed MariaDB series with their newest versions, newest first.
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> installed_versions() const;

private:
    static constexpr IniCardTexts IniTexts{"my.ini", UiTextId::show_final_my_ini, UiTextId::add_your_own_my_ini};

    struct Layout {
        PageHead head;
        window::Rect message;
        window::Rect runtimes;
        window::Rect problems;
        window::Rect server_card;
        window::Rect server_title;
        window::Rect start;
        window::Rect stop;
        window::Rect restart;
        window::Rect status;
        window::Rect used_by;
        window::Rect port_label;
        window::Rect port_field;
        window::Rect keep;
        window::Rect keep_hint;
        window::Rect port_note;
        window::Rect ini_card;
        IniCardHead ini_head;
        std::vector<SettingLineRects> settings;
        std::int32_t refused = -1;
        window::Rect error;
        window::Rect custom_problems;
        std::vector<std::pair<window::Rect, std::string>> notes;
        window::Rect footnote;
        window::Rect root_card;
        window::Rect root_title;
        window::Rect phpmyadmin;
        window::Rect phpmyadmin_note;
        window::Rect password_label;
        window::Rect password_value;
        window::Rect show;
        window::Rect copy;
        window::Rect new_label;
        window::Rect new_field;
        window::Rect set_password;
        window::Rect root_error;
        window::Rect root_note;
        window::Rect databases;
        SaveBar footer;
    };

    std::int32_t arrange(const PageArea& area) override;
    void place_items() override;
    void paint_controls(window::Canvas& canvas) override;

    void make_fields();
    void fill_fields();
    void place_fields();
    void drop_fields();
    void set_fields_readonly(bool on);
    bool field_key(std::int32_t id, std::uint64_t key);
    // What the page does with the reply of a request it sent.
    enum class Wait : std::uint8_t {
        load,
        save,
        root_show,
        root_copy,
        root_set,
        server,
        custom_ini,
        final_ini,
        phpmyadmin
    };

    // Sends the request, and keeps its id when the page waits on its reply.
    void send(client::Request request, std::optional<Wait> wait);
    void server_action(std::string_view action);
    void root_command(Wait use);
    void open_ini(bool final_ini);
    void open_phpmyadmin();
    void choose_series_menu();
    void read_card_reply(const MethodResult& reply, bool saved);
    void read_answer(Wait wait, const MethodResult& reply);
    void read_root_reply(const MethodResult& reply, Wait wait);
    void read_ini_reply(const MethodResult& reply, bool final_ini);
    void forget_password();
    [[nodiscard]] bool has_phpmyadmin() const;
    // The installed runtimes: the service state's, or before it has them the window's own list's.
    [[nodiscard]] RuntimeInfo known_runtimes() const;
    [[nodiscard]] bool runtimes_known() const;
    bool read_snapshot(const Snapshot& snapshot) override;
    [[nodiscard]] bool loaded() const override { return card_.has_value(); }
    [[nodiscard]] bool busy() const override { return loading_ || saving_; }
    void read_again() override;
    void drop_lines() override;
    [[nodiscard]] EditBox* line_of(std::int32_t control_id) const override;
    void line_changed(std::int32_t control_id, const EditBox& line) override;
    void on_left() override { root_error_.clear(); }
    [[nodiscard]] bool has_changes() const override { return card_.has_value() && !edits_.empty(); }
    [[nodiscard]] std::string leave_question() const override;
    void show_other(const std::string& target) override { load(target); }
    // Whether the button of the kind takes a click: painted grey and read as disabled otherwise.
    [[nodiscard]] bool button_enabled(std::uint8_t kind) const;
    // Texts the layout measures and the painter draws.
    [[nodiscard]] std::string used_by_line() const;
    [[nodiscard]] std::string keep_hint() const;
    [[nodiscard]] std::string databases_line() const;
    [[nodiscard]] std::string problems_text() const;
    [[nodiscard]] std::string custom_problems_text() const;
    std::int32_t layout_header(const PageArea& area);
    std::int32_t layout_server(std::int32_t left, std::int32_t right, std::int32_t top);
    std::int32_t layout_ini(std::int32_t left, std::int32_t right, std::int32_t top);
    std::int32_t layout_root(std::int32_t left, std::int32_t right, std::int32_t top);
    std::int32_t layout_footer(const PageArea& area, std::int32_t top);
    void paint_fields(window::Canvas& canvas);
    void paint_card_texts(window::Canvas& canvas);
    void paint_root_texts(window::Canvas& canvas);

    DatabaseSystem system_;
    std::string series_;
    std::optional<DatabaseCard> card_;
    DatabaseServer server_;
    bool loading_ = false;
    bool saving_ = false;
    DatabaseEdits edits_;
    RefusedSetting refused_;  // the setting the last refused save named
    std::string root_password_;
    bool root_busy_ = false;
    bool phpmyadmin_busy_ = false;
    RequestWaits<Wait> waits_;                    // the page's requests out
    std::optional<nlohmann::json> runtime_list_;  // the window's last runtime list
    std::string root_error_;
    std::vector<std::unique_ptr<EditBox>> fields_;
    Layout layout_;
};

}  // namespace zephrakon::window
