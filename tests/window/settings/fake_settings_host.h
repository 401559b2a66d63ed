/*
 * Stands in for the settings window, so that a page can be built and driven without a display. A
 * test fills the public value fields, the page reads them back through the overrides, and whatever
 * the page asks for is stored in vectors and counters in the order it came. Requests are recorded
 * but not carried out, so a test changes the state itself when it wants to see the follow-up.
 * Metrics are fixed at one device pixel per unit, which keeps layout numbers the same on every
 * machine.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/encodings/text_direction.h"
#include "tests/window/shell/fake_text_measure.h"
#include "window/settings/settings_host.h"

namespace zephrakon::test {

// The window's three languages by name, for the cases that run in each.
struct NamedLanguage {
    const char* name;
    window::UiLanguage language;
};
// `inline` gives all the sources that include this header one shared array.
inline constexpr NamedLanguage EveryLanguage[] = {{"English", window::UiLanguage::english},
                                                  {"Arabic", window::UiLanguage::arabic},
                                                  {"Central Kurdish", window::UiLanguage::central_kurdish}};

// A settings frame without a window: records the notices and the results the pages give.
class FakeSettingsHost final : public window::SettingsHost {
public:
    window::UiLanguage language_value = window::UiLanguage::english;
    bool connected_value = true;
    // With scale() returning its input and dpi() at 96, this is both the logical and the device
    // width.
    std::int32_t client_width_value = 1000;
    window::WindowSettings settings;
    window::Snapshot snapshot_value;
    std::optional<std::filesystem::path> data_folder_value;
    // Text and error flag, in call order. A clear is stored too, as an empty text with false, so a
    // size check counts clears along with real notices.
    std::vector<std::pair<std::string, bool>> notices;
    std::vector<std::pair<window::SettingsResult, std::int64_t>> results;
    bool modal = false;
    std::uint8_t page = 0;
    std::uint8_t requested = 0;              // what the last switch asked for
    std::vector<std::uint8_t> opened_pages;  // what the pages opened
    int relayouts = 0;
    int closes_after_save = 0;  // the closes a held save carried on
    // Borrowed, not owned: a test that sets it keeps the worker alive for as long as a page may
    // call it.
    window::ServiceWorker* worker_value = nullptr;

    [[nodiscard]] window::UiLanguage language() const override { return language_value; }
    [[nodiscard]] bool right_to_left() const override { return window::is_rtl(language_value); }
    [[nodiscard]] std::int32_t client_width() const override { return client_width_value; }
    [[nodiscard]] std::int32_t scale(std::int32_t length) const override { return length; }
    [[nodiscard]] float scale_f(float length) const override { return length; }
    [[nodiscard]] std::int32_t dpi() const override { return 96; }
    [[nodiscard]] const window::UiFonts& fonts() const override { return fonts_; }
    [[nodiscard]] platform::TextMeasure& measure() override { return measure_; }
    // Takes the same palette whatever `settings.theme` holds, so a theme choice changes the stored
    // setting but not the colours seen here.
    [[nodiscard]] const window::Palette& palette() const override { return window::theme_palette(false); }
    [[nodiscard]] std::string ltr_text(std::string_view text) const override
    {
        // Text is wrapped for right-to-left languages alone; in English it comes back unchanged
        // and compares equal to a plain string.
        return right_to_left() ? core::force_ltr(text) : std::string(text);
    }
    [[nodiscard]] bool connected() const override { return connected_value; }
    [[nodiscard]] window::ServiceWorker* worker() override { return worker_value; }
    [[nodiscard]] platform::NativeWindow* native() override { return nullptr; }
    // Hands out the field itself, so a value set after the page was built is still seen.
    [[nodiscard]] const std::optional<std::filesystem::path>& data_folder() const override { return data_folder_value; }
    void show_notice(std::string_view text, bool error) override { notices.emplace_back(std::string(text), error); }
    void clear_notice() override { notices.emplace_back("", false); }
    void relayout() override { ++relayouts; }
    void repaint() override { }
    void scroll_to(std::int32_t) override { }
    [[nodiscard]] std::int32_t scroll_position() const override { return 0; }
    // Leaves `page` alone: current_page() keeps its old answer until the test changes it.
    void open_page(std::uint8_t number) override { opened_pages.push_back(number); }
    [[nodiscard]] std::uint8_t current_page() const override { return page; }
    [[nodiscard]] std::uint8_t requested_page() const override { return requested; }
    [[nodiscard]] bool hot(const window::SettingsItem&) const override { return false; }
    [[nodiscard]] bool focus_ring_visible(const window::SettingsItem&) const override { return false; }
    [[nodiscard]] bool modal_open() const override { return modal; }
    void begin_modal() override { modal = true; }
    // Answers true even when no modal was begun.
    [[nodiscard]] bool end_modal() override
    {
        modal = false;
        return true;
    }
    void close_after_save() override { ++closes_after_save; }
    // A writable reference: a page's change shows at once in `settings`, apart from any result it
    // posts.
    [[nodiscard]] window::WindowSettings& window_settings() override { return settings; }
    void post_result(window::SettingsResult what, std::int64_t value) override { results.emplace_back(what, value); }
    [[nodiscard]] const window::Snapshot& snapshot() const override { return snapshot_value; }

private:
    window::UiFonts fonts_;
    FakeTextMeasure measure_;
};

}  // namespace zephrakon::test
