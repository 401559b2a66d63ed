#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "window/servers/server_page_system.h"
#include "window/settings/settings_page.h"

// What the server pages (PHP, Ports, Database, Apache) do alike around the settings the service
// keeps for them: F5 reads them again unless changes wait or a request is out; a reconnected
// service is asked again for what the shown page hasn't got; leaving with changes that wait for
// Save asks whether to save them first, and a Save holds the leave (or another series) back
// until the service has them; leaving or closing puts away what lives only while the page is
// shown. Each page states its cards and the few facts these flows ask of it. UI thread.
namespace zephrakon::window {

// What a Save in the leave question holds back until the service has the changes.
enum class AfterSave : std::uint8_t { nothing, close, open_page, show_other };

class ServerPage : public SettingsPage {
public:
    // The leave question (none on a page whose changes go out at once): save, don't save or stay.
    using LeaveQuestion = std::function<LeaveAnswer(const std::string& question)>;

    ServerPage(SettingsHost& host, std::uint8_t number, UiTextId title, std::string_view card_prefix, LeaveQuestion ask)
        : SettingsPage(host, number, title, card_prefix)
        , ask_(std::move(ask))
    {
    }

    void reload() final;
    [[nodiscard]] bool may_leave(LeaveReason reason) final;
    void on_snapshot(const Snapshot& snapshot, bool just_connected) final;
    void on_destroy() final { drop_lines(); }
    // The text of one of the page's lines changed: handed on unless the page put it there itself.
    void on_edit_change(std::int32_t control_id) final;
    // Sends the changes that wait for Save; true when they went.
    virtual bool save() { return false; }
    // Drops the changes that wait for Save.
    virtual void discard() { }

protected:
    // Reads the snapshot's answers to the page's requests; true when what it shows changed.
    virtual bool read_snapshot(const Snapshot& snapshot) = 0;
    // Whether the service's settings are shown (not before the first answer).
    [[nodiscard]] virtual bool loaded() const = 0;
    // Whether a read or a save is on its way.
    [[nodiscard]] virtual bool busy() const = 0;
    // Asks the service again for the settings shown.
    virtual void read_again() = 0;
    // Drops the edit lines and whatever else lives only while the page is shown.
    virtual void drop_lines() = 0;
    // The page's edit line with the control id; null for none.
    [[nodiscard]] virtual EditBox* line_of(std::int32_t control_id) const = 0;
    // The user changed the text of the line.
    virtual void line_changed(std::int32_t control_id, const EditBox& line) = 0;
    // Before the lines go when the page is left: what a visit leaves behind is forgotten.
    virtual void on_left() { }
    // Whether changes wait for Save; the leave question asks about them.
    [[nodiscard]] virtual bool has_changes() const { return false; }
    [[nodiscard]] virtual std::string leave_question() const { return {}; }
    // Shows the other series a Save held back.
    virtual void show_other(const std::string& /*target*/) { }

    // Asks about changes that wait before going on to `next` (`target` the other series): true
    // when the page may go on now; false to stay, also after a Save, which goes on once
    // save_done() is called.
    [[nodiscard]] bool ask_before(AfterSave next, const std::string& target);
    // The service took the changes: goes on with what the Save held back.
    void save_done();
    // The service refused them: the page stays as it is.
    void save_refused() { after_save_ = AfterSave::nothing; }
    [[nodiscard]] bool question_open() const { return question_open_; }
    [[nodiscard]] bool shown() const { return host_.current_page() == number(); }

private:
    LeaveQuestion ask_;
    bool question_open_ = false;
    AfterSave after_save_ = AfterSave::nothing;
    std::uint8_t after_save_page_ = 0;
    std::string after_save_target_;
};

}  // namespace zephrakon::window
