#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/backup_plan.h"
#include "client/job_state.h"
#include "platform/ui/native_window.h"
#include "window/jobs/job_box.h"
#include "window/main/main_messages.h"
#include "window/main/main_view.h"
#include "window/wizard/project_changes.h"

// The main window's project dialogs: renaming and removing a project (with the folder's trip to
// the Trash), and the backup, restore and new-from-backup questions with their jobs behind the
// progress dialog. Each runs as a modal question over the window and ends in a notice. UI
// thread only.
namespace zephrakon::window {

// The project pages of their own, as the project menu and the panel ask for them.
enum class ProjectDialog : std::uint8_t { rename, back_up, restore, remove };

// What the dialogs ask of the window around them.
struct DialogHooks {
    std::function<void(const std::string& text, bool error)> notice;
    // A plain notice whose action shows `file` in its folder.
    std::function<void(const std::string& text, const std::string& file)> notice_with_file;
    std::function<void()> quit;
    // The window is quitting: no new question opens.
    std::function<bool()> quitting;
    // A question opens or closed: the pointer's hover and press are forgotten.
    std::function<void()> forget_pointer;
    // The project made from a backup is selected once the list shows it.
    std::function<void(const std::string& name)> select_when_listed;
};

class MainDialogs {
public:
    // `instance` names the service the jobs' dialogs follow; `data_folder` holds the Trash
    // mover's records (none: not kept).
    MainDialogs(MainView& view, std::string instance, std::optional<std::filesystem::path> data_folder,
                DialogHooks hooks);

    // After each window was made (again): the flows are made with the first, and speak `language`;
    // `trash_arrived` posts the window the message that calls on_trash_message.
    void on_window_made(UiLanguage language, TrashMover::Announce trash_arrived);
    // Nothing before the first window, while the service isn't connected, or when the project
    // isn't listed; each dialog checks the rest itself.
    void begin(ProjectDialog dialog, const std::string& name);
    // Each asks its question and does nothing while the project is busy or another question is open.
    void begin_remove(const std::string& name);
    void ask_rename(const std::string& name);
    // Asks the service what a backup would hold, then where to save it; asks which backup to
    // restore; asks for a new project's name from a backup (`file` may be empty: the question
    // asks for one). Each job shows its progress.
    void back_up(const std::string& name);
    void restore(const std::string& name);
    void start_from_backup(const std::string& file);
    // A backup .zip handed to the program: its new-project question opens once connected.
    void open_backup(const std::string& file);

    // Takes the dialogs' replies out of a snapshot the window is about to show; gives the renames
    // applied (old name, new name), for whatever the window keeps under a project's name.
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> apply_replies(Snapshot& copy);
    // The window's messages for the dialogs: the Trash mover's, and a backup question's turn.
    void on_trash_message();
    void on_open_backup_message();

    // A rename, removal or backup of the project is on its way: its other changes wait.
    [[nodiscard]] bool busy(const std::string& name) const;
    [[nodiscard]] bool removing(const std::string& name) const { return changes_ && changes_->removing(name); }
    [[nodiscard]] bool job_dialog_open() const { return job_dialog_open_; }
    // The pointer shows the busy cursor: a folder goes to the Trash or a backup plan is asked.
    [[nodiscard]] bool working() const { return (changes_ && changes_->trash_busy()) || !pending_plan_.empty(); }
    [[nodiscard]] bool trash_busy() const { return changes_ && changes_->trash_busy(); }
    // Whether a quit may go now; when a job dialog shows, the quit waits for it to close (said
    // once), and what a question's answer started is seen through first.
    [[nodiscard]] bool quit_may_go_now();

private:
    void make_changes();
    [[nodiscard]] bool backup_may_start() const;
    void post_open_backup() const;
    void show_outcome(client::BackupJobKind kind, const std::string& name, const JobResult& result);
    // The flow's last dialog closed: a quit asked while it showed goes now, after its notice.
    void end_job_flow();
    void run_backup_question();

    MainView& view_;
    std::string instance_;
    std::optional<std::filesystem::path> data_folder_;
    DialogHooks hooks_;
    std::unique_ptr<ProjectChanges> changes_;          // made with the first window
    bool job_dialog_open_ = false;                     // a backup question or job dialog shows
    bool quit_after_job_ = false;                      // a quit asked meanwhile, carried out after it
    std::string pending_plan_;                         // the project whose backup.plan is asked
    std::uint64_t plan_request_ = 0;                   // that backup.plan's request id
    std::optional<client::BackupPlan> waiting_plan_;   // answered, waiting for its question
    std::string pending_backup_file_;                  // handed over, waiting for a connection
    std::map<std::string, std::string> last_backups_;  // project to this session's last backup of it
};

}  // namespace zephrakon::window
