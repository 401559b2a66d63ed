#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result/result.h"
#include "platform/ui/popup_menu.h"
#include "window/servers/ini_card_head.h"
#include "window/servers/page_head.h"
#include "window/servers/php_defaults.h"
#include "window/servers/request_waits.h"
#include "window/servers/save_bar.h"
#include "window/servers/server_item_kinds.h"
#include "window/servers/server_page.h"
#include "window/servers/setting_edits.h"
#include "window/shell/edit_box.h"

// The PHP page: the defaults of one installed PHP series, which every project and the shared
// sites use unless a project changes them: its optional extensions, the php.ini values people
// change most, and the way to the user's own php.ini lines and to the php.ini the service
// composes. Changes wait until Save sends them in one php.set; leaving with changes asks first.
namespace zephrakon::window {

class SettingsWindow;

// What the page asks of the world; the real one uses the service worker, the desktop's opener,
// popup menus and questions; tests record.
struct PhpSystem {
    // Each sends its request and returns its id, which its result names in a later snapshot (0
    // when nothing was sent).
    std::function<RequestId(std::string_view series)> get;  // php.get
    std::function<RequestId(nlohmann::json params)> set;    // php.set
    // The path of the series' custom.ini (false) or of its composed php.ini (true).
    std::function<RequestId(std::string_view series, bool final_ini)> ini_file;
    // Hands a file to the desktop's handler for its type, the path as one argument.
    std::function<base::Result<void>(const std::string& path)> open_file;
    // Makes an edit line's control (none in tests without one); `key` gets Tab, Enter and Escape.
    std::function<void(EditBox& box, std::int32_t control_id, KeyCallback key)> make_box;
    // A menu under the rectangle: the chosen entry's id, 0 for none.
    std::function<int(const std::vector<platform::MenuEntry>& entries, const window::Rect& under)> menu;
    std::function<LeaveAnswer(const std::string& question)> ask;
};

[[nodiscard]] PhpSystem real_php_system(SettingsHost& host);

// The edit lines' control ids: the extension search, then one per typed php.ini line.
inline constexpr std::int32_t PhpFieldIds = 1000;

class PhpPage final : public ServerPage {
public:
    PhpPage(SettingsHost& host, PhpSystem system);
    ~PhpPage() override;

    void paint_texts(window::Canvas& canvas) override;
    void command(const SettingsItem& item) override;
    void on_entry() override;
    [[nodiscard]] std::string element_id(const SettingsItem& item) const override;
    [[nodiscard]] access::UiElement item_element(const SettingsItem& item) const override;

    // Shows the series: at once when nothing is pending, else after the leave question.
    void show_series(const std::string& series);
    // The series the next entry shows instead of the last one (the panel's "Open settings").
    void set_entry_series(std::string series) { entry_series_ = std::move(series); }

    [[nodiscard]] const std::string& series() const { return series_; }
    [[nodiscard]] const std::optional<PhpCard>& card() const { return card_; }
    [[nodiscard]] const PhpDefaultsEdits& edits() const { return edits_; }
    [[nodiscard]] bool loading() const { return loading_; }
    [[nodiscard]] bool saving() const { return saving_; }
    [[nodiscard]] const std::string& error_key() const { return refused_.key; }
    [[nodiscard]] const std::vector<PhpIniLine>& ini_lines() const { return ini_lines_; }
    // The installed series, newest first; empty until the service has told.
    [[nodiscard]] std::vector<SeriesVersion> versions() const;
    // The version the choice box shows: the chosen series' installed version, else the series.
    [[nodiscard]] std::string shown_version() const;
    // The search line (index -1) or the edit line of the php.ini line at `line`; null without.
    [[nodiscard]] EditBox* edit_line(std::int32_t line) const;
    [[nodiscard]] EditBox* item_line(const SettingsItem& item) const override;
    // The extensions shown, in display order, and how many the short list leaves out.
    [[nodiscard]] std::vector<PhpExtensionRow> visible_extension_rows(std::size_t& hidden) const;
    // The hint under a line whose name the series doesn't know; empty without one.
    [[nodiscard]] std::string hint_of(std::size_t line) const;
    [[nodiscard]] bool save() override;
    void discard() override;

private:
    static constexpr IniCardTexts IniTexts{"php.ini", UiTextId::show_final_php_ini, UiTextId::add_your_own_php_ini};

    struct Layout {
        PageHead head;
        window::Rect message;
        window::Rect runtimes;
        window::Rect problems;
        window::Rect extensions_card;
        window::Rect extensions_heading;
        window::Rect count;
        window::Rect search;
        std::vector<window::Rect> rows;
        std::vector<window::Rect> row_notes;
        std::vector<std::string> row_names;
        window::Rect more_note;
        window::Rect more;
        std::string note_text;
        UiTextId more_text = UiTextId::show_all;
        window::Rect ini_card;
        IniCardHead ini_head;
        std::vector<SettingLineRects> lines;
        std::int32_t error_line = -1;
        window::Rect error;
        std::vector<std::pair<window::Rect, std::string>> hints;
        std::vector<bool> hinted;
        window::Rect custom_note;
        SaveBar footer;
    };

    std::int32_t arrange(const PageArea& area) override;
    void place_items() override;
    void paint_controls(window::Canvas& canvas) override;

    void load(const std::string& series);
    void add_line(std::string_view placeholder, std::string_view name);
    void make_lines();
    // The card's lines, with edit lines made again when they differ from those shown.
    void take_lines_of_card();
    void fill_lines();
    void place_lines();
    void drop_lines() override;
    void set_lines_readonly(bool on);
    bool line_key(std::int32_t id, std::uint64_t key);
    [[nodiscard]] std::optional<std::size_t> line_of_id(std::int32_t id) const;
    void choose_series();
    void choose_ini_value(std::size_t line);
    void toggle_row(std::int32_t row);
    void reset_line(std::int32_t line);
    void ask_ini_file(bool final_ini);
    // What the page does with the result of a request it sent.
    enum class Wait : std::uint8_t { load, save, ini_file };

    void read_result(const RequestResult& result, bool saved);
    void read_ini_file(const Snapshot& snapshot);
    bool read_snapshot(const Snapshot& snapshot) override;
    [[nodiscard]] bool loaded() const override { return card_.has_value(); }
    [[nodiscard]] bool busy() const override { return loading_ || saving_; }
    void read_again() override;
    [[nodiscard]] bool has_changes() const override { return card_.has_value() && !edits_.empty(); }
    [[nodiscard]] std::string leave_question() const override;
    void show_other(const std::string& target) override { load(target); }
    [[nodiscard]] EditBox* line_of(std::int32_t control_id) const override;
    void line_changed(std::int32_t control_id, const EditBox& line) override;
    [[nodiscard]] bool editable() const { return card_.has_value() && !saving_; }
    // What an extension's row says beside its name ("not in this PHP", "slows PHP"); none for most.
    [[nodiscard]] std::optional<UiTextId> extension_note(const std::string& name) const;
    [[nodiscard]] bool footer_enabled() const { return editable() && !edits_.empty(); }
    std::int32_t layout_header(const PageArea& area);
    std::int32_t layout_extensions(std::int32_t left, std::int32_t right, std::int32_t top);
    std::int32_t layout_ini(std::int32_t left, std::int32_t right, std::int32_t top);
    std::int32_t layout_footer(std::int32_t left, std::int32_t right, std::int32_t top);
    void paint_extension_shapes(window::Canvas& canvas);
    void paint_ini_shapes(window::Canvas& canvas);
    void paint_chevron(window::Canvas& canvas, const window::Rect& rect);
    void paint_extension_texts(window::Canvas& canvas);
    void paint_ini_texts(window::Canvas& canvas);
    void paint_footer_texts(window::Canvas& canvas);

    PhpSystem system_;
    std::string series_;  // the series shown; empty before one is chosen
    std::string entry_series_;
    std::optional<PhpCard> card_;
    PhpDefaultsEdits edits_;
    bool loading_ = false;
    bool saving_ = false;
    RequestWaits<Wait> waits_;  // the page's requests out
    std::string search_;        // kept between visits
    bool show_all_ = false;
    RefusedSetting refused_;                                // the setting the last refused save named
    std::optional<nlohmann::json> runtime_list_;            // the settings window's list, before the state has one
    std::vector<PhpIniLine> ini_lines_ = php_ini_values();  // the lines shown, for the card
    std::vector<std::unique_ptr<EditBox>> lines_;           // the search line, then the typed php.ini lines
    std::vector<std::int32_t> line_box_;                    // per php.ini line its box in lines_, -1 for a choice line
    Layout layout_;
};

// Brings the settings window to its PHP page on the series (the project panel's "Open settings
// for PHP").
void show_php_defaults(SettingsWindow& window, const std::string& series);

}  // namespace zephrakon::window
