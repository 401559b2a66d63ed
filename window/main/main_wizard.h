#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "window/main/main_hit_test.h"
#include "window/main/main_view.h"
#include "window/shell/canvas.h"
#include "window/shell/edit_box.h"
#include "window/wizard/wizard_elements.h"
#include "window/wizard/wizard_flow.h"
#include "window/wizard/wizard_layout.h"

// The new-project wizard in the main window: the window's side of its host, its name field, and
// the steps of the window's painting, pointer, keys and snapshots that hand over to it. UI
// thread only.
namespace zephrakon::window {

// What the wizard asks of the window around it.
struct MainWizardHooks {
    std::function<void(std::string_view text)> show_error;
    std::function<void()> dismiss_error;
    // The project just made from a Studio template, in ZephCMS Studio (quietly when it isn't installed).
    std::function<void(const std::string& folder)> open_in_studio;
    // A menu takes the pointer: what it was over is forgotten.
    std::function<void()> forget_hover;
    // The made project's row gets the keyboard and its panel shows.
    std::function<void(const std::string& name)> select_made;
    std::function<void()> add_existing_folder;
    std::function<void()> start_from_backup;
    // The window lays its parts out again.
    std::function<void()> relayout;
    // A new list or job is asked: the window's copy of the snapshot forgets the last answer.
    std::function<void()> forget_templates;
    std::function<void()> forget_create_job;
};

class MainWizard final : public WizardHost {
public:
    MainWizard(MainView& view, MainWizardHooks hooks);

    [[nodiscard]] WizardFlow& flow() { return flow_; }
    [[nodiscard]] bool open() const { return flow_.open(); }
    [[nodiscard]] const WizardLayout& layout() const { return flow_.layout(); }

    // After the window was made: the name field, with the name it held before a re-creation.
    void on_window_made();
    // Before the window goes: the name is kept for the next one.
    void on_window_gone();
    // After each snapshot the window took over.
    void on_snapshot();
    // Lays the wizard out for a paint and places the name field.
    void lay_out();
    void paint(Canvas& canvas, int pass, bool window_focused, const HitTarget& hover);
    // The wizard's item under (x, y, already mirrored), as the window's hit target.
    [[nodiscard]] HitTarget hit(std::int32_t x, std::int32_t y) const;
    // A click on one of the wizard's targets (hit kinds 23 to 31).
    void click(const HitTarget& target);
    void key(std::uint32_t key, bool shift);
    // The name field's text changed: the address and folder lines follow it.
    void on_name_change();
    [[nodiscard]] std::int32_t name_field_id() const { return NameFieldId; }
    // The wizard's subtree of the window's element tree, with its focused element.
    void add_elements(access::ElementTree& tree);
    // A screen reader's action on one of the wizard's items (hit kinds 23 to 31): focus, or a
    // click, which on a template card of the first step also goes on. False for other kinds.
    bool element_action(const HitTarget& target, bool focus);

    // WizardHost.
    [[nodiscard]] bool connected() const override;
    [[nodiscard]] UiLanguage language() const override;
    void list_templates() override;
    void list_runtimes() override;
    void create_project(const std::string& template_id, const std::string& name, const std::string& parent,
                        const std::map<std::string, std::optional<std::string>>& versions) override;
    [[nodiscard]] std::string name_text() const override;
    void set_name_text(const std::string& text) override;
    void show_name_field(bool shown) override;
    void focus_name_field() override;
    [[nodiscard]] bool name_field_focused() const override;
    void focus_window() override;
    void show_error(std::string_view text) override;
    void dismiss_error() override;
    [[nodiscard]] std::optional<std::string> pick_folder(std::string_view title) override;
    [[nodiscard]] std::optional<std::size_t> pick_version(std::size_t menu, const VersionRow& row,
                                                          std::size_t current) override;
    void select_made_project(const std::string& name) override;
    void add_existing_folder() override;
    void start_from_backup() override;
    void show_focus_cues() override;
    void relayout() override;
    void repaint() override;

private:
    static constexpr std::int32_t NameFieldId = 3;

    [[nodiscard]] WizardGeometry geometry() const;
    bool name_key(std::uint64_t key);

    MainView& view_;
    MainWizardHooks hooks_;
    WizardFlow flow_;
    EditBox name_;
    std::string kept_name_;  // across a re-creation of the window
    bool name_shown_ = false;
    bool cues_ = false;            // focus rings show (a key moved the focus)
    bool studio_pending_ = false;  // a Studio template's job runs: open the project when done
};

}  // namespace zephrakon::window
