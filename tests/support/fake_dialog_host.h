/*
 * Records what a dialog procedure does to its host in public members, which a test can fill
 * beforehand and read afterwards. The per-item members are keyed by item id and need no setup: an
 * id that was never mentioned reads as an enabled, unticked item with empty text.
 */
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/ui/modal_dialog.h"

// A dialog host without a window for tests of dialog procedures: texts, ticks and states in maps.
namespace zephrakon::test {

class FakeHost final : public platform::DialogHost {
public:
    void set_caption(std::string_view text) override { caption = text; }
    void set_item_text(int id, std::string_view text) override { texts[id] = text; }
    // Looks before reading, so asking for an unknown id neither throws nor adds an entry.
    [[nodiscard]] std::string item_text(int id) const override { return texts.count(id) ? texts.at(id) : ""; }
    [[nodiscard]] bool checked(int id) const override { return ticks.count(id) != 0; }
    // Both branches are cast to void because insert and erase return different types, which ?:
    // can't combine.
    void set_checked(int id, bool on) override { on ? (void)ticks.insert(id) : (void)ticks.erase(id); }
    void enable_item(int id, bool on) override { on ? (void)disabled.erase(id) : (void)disabled.insert(id); }
    [[nodiscard]] bool item_enabled(int id) const override { return disabled.count(id) == 0; }
    void focus_item(int id) override { focused = id; }
    [[nodiscard]] int focused_item() const override { return focused; }
    // Leaves no trace, like set_heading, so a test can't check for either call.
    void select_all(int) override { }
    void set_max_length(int id, int characters) override { limits[id] = characters; }
    void set_progress(int id, std::optional<double> fraction) override { progress[id] = fraction; }
    void set_default(int id) override { default_id = id; }
    void set_heading(int) override { }
    void show_item(int id, bool on) override { on ? (void)hidden.erase(id) : (void)hidden.insert(id); }
    // An entry holding nullopt means the colour was cleared; no entry means it was never set.
    // `progress` works the same way.
    void set_item_colour(int id, std::optional<std::uint32_t> colour) override { colours[id] = colour; }
    void set_item_access(int id, std::string_view name, std::string_view help) override
    {
        access[id] = {std::string(name), std::string(help)};
    }
    [[nodiscard]] std::pair<std::string, std::string> item_access(int id) const override
    {
        return access.count(id) ? access.at(id) : std::pair<std::string, std::string>();
    }
    void beep() override { ++beeps; }
    // Just notes the value: the procedure runs on after it, and a second call overwrites the
    // first.
    void end(int value) override { result = value; }
    // There is no native window, so code run against this host has to cope with null.
    [[nodiscard]] platform::NativeWindow* window() override { return nullptr; }

    std::string caption;
    std::map<int, std::string> texts;
    // Sets of exceptions: `disabled` and `hidden` hold the items switched off, so an empty set
    // means all are enabled and shown.
    std::set<int> ticks, disabled, hidden;
    std::map<int, int> limits;
    std::map<int, std::optional<std::uint32_t>> colours;
    std::map<int, std::optional<double>> progress;
    std::map<int, std::pair<std::string, std::string>> access;  // name and help of each item
    // 0 stands for "none yet" in `focused` and `default_id`.
    int focused = 0, default_id = 0, beeps = 0;
    std::optional<int> result;
};

}  // namespace zephrakon::test
