/*
 * Lets a test drive the wizard without a real window. The test fills public fields with the
 * answers it wants, and calls from the wizard bump a counter, append to a list or overwrite a
 * field that the test reads afterwards. The snapshot comes from a separate function and isn't tied
 * to the host, so a test that changes the connection sets both.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "window/wizard/wizard_host.h"
#include "window/worker/snapshot.h"

// A wizard host that records what the wizard asks of the window, and a connected snapshot with
// eight templates of which the first asks for PHP and a database.
namespace zephrakon::test {

using nlohmann::json;
using window::ConnectionState;
using window::ProjectInfo;
using window::Snapshot;
using window::UiLanguage;
using window::VersionRow;
using window::WizardHost;

struct Sent {
    std::string template_id, name, parent;
    // A key held with no version stays distinct from a key that is absent.
    std::map<std::string, std::optional<std::string>> versions;
};

class FakeHost final : public WizardHost {
public:
    bool is_connected = true;
    UiLanguage lang = UiLanguage::english;
    int templates_asked = 0;
    int runtimes_asked = 0;
    std::vector<Sent> created;
    std::string field;
    bool field_shown = false;
    bool field_focused = false;
    std::vector<std::string> errors;
    // Empty unless the test sets it, so by default picking a version returns no choice. The index
    // is handed back without a check against the row's choices.
    std::optional<std::size_t> version_answer;
    std::optional<std::string> folder_answer;
    std::vector<std::string> selected;
    int backups = 0;

    bool connected() const override { return is_connected; }
    UiLanguage language() const override { return lang; }
    void list_templates() override { ++templates_asked; }
    void list_runtimes() override { ++runtimes_asked; }
    void create_project(const std::string& t, const std::string& n, const std::string& p,
                        const std::map<std::string, std::optional<std::string>>& v) override
    {
        // Appended rather than overwritten, so a project created twice shows up as two entries.
        created.push_back({t, n, p, v});
    }
    std::string name_text() const override { return field; }
    void set_name_text(const std::string& text) override { field = text; }
    // Shown and focused are independent here: hiding the field leaves the focus flag as it was,
    // and focus_window clears it.
    void show_name_field(bool shown) override { field_shown = shown; }
    void focus_name_field() override { field_focused = true; }
    bool name_field_focused() const override { return field_focused; }
    void focus_window() override { field_focused = false; }
    // Kept even after dismiss_error, which does nothing, so the list holds the errors of the whole
    // test in order.
    void show_error(std::string_view text) override { errors.emplace_back(text); }
    void dismiss_error() override { }
    std::optional<std::string> pick_folder(std::string_view) override { return folder_answer; }
    std::optional<std::size_t> pick_version(std::size_t, const VersionRow&, std::size_t) override
    {
        return version_answer;
    }
    void select_made_project(const std::string& name) override { selected.push_back(name); }
    void add_existing_folder() override { }
    void start_from_backup() override { ++backups; }
    void show_focus_cues() override { }
    void relayout() override { }
    void repaint() override { }
};

// A blog that asks for PHP 8.3 and a database, and a static site that asks for nothing.
inline Snapshot connected_snapshot()
{
    Snapshot snapshot;
    snapshot.state = ConnectionState::connected;
    snapshot.projects_dir = "/home/u/Zephrakon";
    snapshot.templates_loaded = true;
    snapshot.templates = client::read_template_entries(json::parse(R"([
        {"id": "blog", "title": {"en": "Blog"}, "config": {"php": "8.3", "database": "mariadb-11.4"}},
        {"id": "static", "title": {"en": "Static site"}},
        {"id": "c", "title": {"en": "C"}}, {"id": "d", "title": {"en": "D"}}, {"id": "e", "title": {"en": "E"}},
        {"id": "f", "title": {"en": "F"}}, {"id": "g", "title": {"en": "G"}}, {"id": "h", "title": {"en": "H"}}])"));
    // PHP 8.3 is installed but comes second, so taking the first entry blindly would give 8.4
    // instead of the 8.3 that the blog asks for.
    snapshot.installed_runtimes = {{"php", {"8.4.1", "8.3.9"}}, {"mariadb", {"11.4.2"}}};
    ProjectInfo blog;
    // Same name as the id of the first template, which gives tests a name that is already taken.
    blog.name = "blog";
    snapshot.projects = {blog};
    return snapshot;
}

}  // namespace zephrakon::test
