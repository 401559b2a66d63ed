#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "window/wizard/templates.h"
#include "window/wizard/wizard_host.h"
#include "window/wizard/wizard_layout.h"
#include "window/wizard/wizard_state.h"
#include "window/worker/snapshot.h"

// The new-project wizard's flow: opening, its steps and their buttons, the keys and the
// keyboard focus, and what it sends to make the project. Its layout is wizard_layout.h, its
// painting wizard_painter.h. UI thread only.
namespace zephrakon::window {

enum class WizardKey : std::uint8_t { tab, back_tab, enter, escape, space, f4, left, right, up, down };

class WizardFlow {
public:
    // Both outlive the flow; `snapshot` is the window's copy, replaced in place.
    WizardFlow(WizardHost& host, const Snapshot& snapshot);

    [[nodiscard]] const WizardState& state() const { return state_; }
    [[nodiscard]] bool open() const { return state_.open; }
    [[nodiscard]] UiLanguage language() const { return host_.language(); }
    [[nodiscard]] bool busy() const { return creation_busy(state_, snapshot_.create_job); }
    [[nodiscard]] const std::vector<TemplateInfo>& templates() const { return templates_; }
    [[nodiscard]] bool templates_loaded() const { return snapshot_.templates_loaded; }
    [[nodiscard]] const std::string& templates_error() const { return snapshot_.templates_error; }
    [[nodiscard]] bool has_versions_step() const;
    [[nodiscard]] WizardInputs inputs() const;

    // Reads the templates again from the window's snapshot (after each one it takes over), and
    // keeps what a runtime list it carries offers: the list comes with one snapshot only.
    void on_snapshot();
    // The layout the window last drew: the items shown and the cards' columns.
    void set_layout(const WizardLayout& layout) { layout_ = layout; }
    [[nodiscard]] const WizardLayout& layout() const { return layout_; }

    void open_wizard();
    void close();
    void primary();
    void back();
    // A click or a screen reader's action on an item.
    void activate(const WizardItem& item);
    void key(WizardKey key);
    void tab(bool backwards);
    void focus_item(const WizardItem& item, bool show_cue);
    [[nodiscard]] std::vector<WizardItem> items() const;
    [[nodiscard]] WizardItem focused_item() const;
    // The version menu's entry shown: the user's pick, else the menu's own; past the end: none.
    [[nodiscard]] std::size_t shown_pick(std::size_t menu) const;
    void open_version_menu(std::size_t menu);

private:
    void choose_template();
    void take_name();
    void create();
    void move_card(WizardKey key);
    void browse();

    WizardHost& host_;
    const Snapshot& snapshot_;
    WizardState state_;
    std::vector<TemplateInfo> templates_;
    RuntimeInfo offered_;  // what the last runtime list offered; empty until one came
    WizardLayout layout_;
};

}  // namespace zephrakon::window
