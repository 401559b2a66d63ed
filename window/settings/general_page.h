#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/result/result.h"
#include "window/firstrun/updates_card_texts.h"
#include "window/settings/page_painting.h"
#include "window/settings/settings_page.h"
#include "window/shell/autostart_entry.h"
#include "window/shell/code_editor_detection.h"

// The General page: the window program's own preferences (language, theme, starting at log-in,
// what closing does, the code editor), updates, the version with the licences, and the way to
// remove the program. A choice goes to the main window at once, which saves and applies it; the
// autostart entry and the licences file the page writes itself. UI thread only.
namespace zephrakon::window {

// One row of the code editor card, built anew whenever it is needed.
struct EditorChoiceRow {
    CodeEditorChoice choice;
    std::string label;
    std::string detail;
    bool custom = false;  // the "Choose program…" row
};

// What the page reads from the system, so tests can stand in for it.
struct GeneralSystem {
    std::function<std::vector<DetectedEditor>()> detect_editors;
    std::function<std::string()> own_program_path;
    // The autostart entry of this instance: none when there is none.
    std::function<base::Result<std::optional<RunEntry>>()> read_entry;
    std::function<base::Result<void>(bool enable, bool tray)> set_entry;
    std::function<std::optional<std::string>(platform::NativeWindow*)> choose_program;
    // Opens a file with the desktop's text editor.
    std::function<base::Result<void>(const std::filesystem::path&)> open_text_file;
    // Opens a web address in the desktop's browser.
    std::function<base::Result<void>(std::string_view address)> open_address;
    // Now, and a UTC time written YYYY-MM-DDTHH:MM:SSZ, in the local time zone.
    std::function<CalendarDate()> today;
    std::function<std::optional<CalendarDate>(std::string_view)> local_time_of_utc;
};

// The system as the program has it.
[[nodiscard]] GeneralSystem real_general_system(UiLanguage language);

class GeneralPage final : public SettingsPage {
public:
    GeneralPage(SettingsHost& host, GeneralSystem system);

    void paint_texts(window::Canvas& canvas) override;
    void command(const SettingsItem& item) override;
    void on_entry() override { load(); }
    void reload() override { load(); }
    // A snapshot carries the update state again; a check asked for reads as running until then.
    void on_snapshot(const Snapshot& snapshot, bool just_connected) override;
    [[nodiscard]] access::UiElement item_element(const SettingsItem& item) const override;

    // Reads the editors, the program's own path and the autostart entry again.
    void load();
    [[nodiscard]] std::vector<EditorChoiceRow> editor_choices() const;
    // Another copy of the program starts at log-in: the held entry names a program whose path
    // differs, byte for byte, from this one's.
    [[nodiscard]] bool run_entry_elsewhere() const;
    // The start mode the radios show: the entry's when it starts this program, else the setting's.
    [[nodiscard]] bool start_mode_shown() const;
    [[nodiscard]] const std::optional<RunEntry>& held_entry() const { return entry_; }
    [[nodiscard]] bool update_check_allowed() const;
    // The update state as the page shows it: the snapshot's, or checking once Check now was clicked.
    [[nodiscard]] client::UpdateStatus update_status() const;
    // Where the last layout put the code editor card's top edge.
    [[nodiscard]] std::int32_t editor_card_top() const { return layout_.cards[4].top; }
    // The Updates card's lines: the version and when it was last checked; why a check failed.
    [[nodiscard]] std::string update_checked_line() const;
    [[nodiscard]] std::string update_error_line() const;

private:
    struct Layout {
        window::Rect title;
        window::Rect subtitle;
        std::array<window::Rect, 8> cards;
        std::array<window::Rect, 8> card_titles;
        std::array<ChoiceRowRects, 4> languages;
        window::Rect language_note;
        std::array<ChoiceRowRects, 3> themes;
        ChoiceRowRects start;
        window::Rect start_switch;
        std::array<ChoiceRowRects, 2> start_modes;
        window::Rect warning;
        std::array<ChoiceRowRects, 2> closing;
        std::vector<ChoiceRowRects> editors;
        window::Rect check_button;
        window::Rect update_status;
        window::Rect update_note;
        window::Rect update_error;
        window::Rect update_separator;
        window::Rect update_title;
        window::Rect update_detail;
        window::Rect update_notes;  // "What's new"
        window::Rect update_now;
        window::Rect version;
        window::Rect licences;
        window::Rect remove_text;
        window::Rect remove_button;
    };

    std::int32_t arrange(const PageArea& area) override;
    void place_items() override;
    void paint_controls(window::Canvas& canvas) override;

    void set_start_at_login(bool enable, bool tray);
    void choose_editor_program();
    void check_chosen_program();
    void choose_editor(std::size_t row);
    void open_licences();
    std::int32_t layout_update_offer(std::int32_t x0, std::int32_t x1, std::int32_t c);
    void paint_update_offer(window::Canvas& canvas);
    void open_update_notes();
    [[nodiscard]] std::string warning_text() const;
    [[nodiscard]] bool editor_selected(const EditorChoiceRow& row) const;
    [[nodiscard]] bool selected(const SettingsItem& item) const;
    // The rectangles of a radio item; null for other kinds or a row past the list.
    [[nodiscard]] const ChoiceRowRects* radio_row(const SettingsItem& item) const;
    std::int32_t layout_upper(std::int32_t x0, std::int32_t x1, std::int32_t y);
    std::int32_t layout_lower(std::int32_t x0, std::int32_t x1, std::int32_t y);
    std::int32_t start_card(std::size_t card, std::int32_t x0, std::int32_t x1, std::int32_t y);
    void paint_upper_texts(window::Canvas& canvas);
    void paint_lower_texts(window::Canvas& canvas);

    GeneralSystem system_;
    std::vector<DetectedEditor> editors_;
    bool chosen_program_missing_ = false;
    bool check_asked_ = false;  // Check now clicked since the last snapshot
    std::string own_path_;
    std::optional<RunEntry> entry_;  // the autostart entry as last read or written
    Layout layout_;
    PageArea area_;
};

}  // namespace zephrakon::window
