#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "window/panel/panel_versions.h"
#include "window/shell/ui_language.h"

// What the new-project wizard asks of the main window that holds it: the service worker's
// requests, the name field, notices, pickers and the flows it hands over to. The window
// implements it once; tests fake it.
namespace zephrakon::window {

class WizardHost {
public:
    virtual ~WizardHost() = default;
    // A worker exists and its last snapshot is connected.
    [[nodiscard]] virtual bool connected() const = 0;
    [[nodiscard]] virtual UiLanguage language() const = 0;
    virtual void list_templates() = 0;
    virtual void list_runtimes() = 0;
    virtual void create_project(const std::string& template_id, const std::string& name, const std::string& parent,
                                const std::map<std::string, std::optional<std::string>>& versions) = 0;
    // The name field: its text, replaced; shown or hidden; the keyboard in it with its text
    // selected; whether it has the keyboard.
    [[nodiscard]] virtual std::string name_text() const = 0;
    virtual void set_name_text(const std::string& text) = 0;
    virtual void show_name_field(bool shown) = 0;
    virtual void focus_name_field() = 0;
    [[nodiscard]] virtual bool name_field_focused() const = 0;
    // The keyboard to the window itself.
    virtual void focus_window() = 0;
    virtual void show_error(std::string_view text) = 0;
    virtual void dismiss_error() = 0;
    // The folder picker: none when cancelled or when it couldn't open.
    [[nodiscard]] virtual std::optional<std::string> pick_folder(std::string_view title) = 0;
    // The pop-up menu of a version box: the index picked, none when dismissed.
    [[nodiscard]] virtual std::optional<std::size_t> pick_version(std::size_t menu, const VersionRow& row,
                                                                  std::size_t current) = 0;
    // After closing: selects the project just made and opens its panel.
    virtual void select_made_project(const std::string& name) = 0;
    virtual void add_existing_folder() = 0;
    virtual void start_from_backup() = 0;
    // Turns the keyboard focus rings on (a key moved the focus).
    virtual void show_focus_cues() = 0;
    // The layout changed (the name field moves with it), then repaint; or repaint only.
    virtual void relayout() = 0;
    virtual void repaint() = 0;
};

}  // namespace zephrakon::window
