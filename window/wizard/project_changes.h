#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/requests.h"
#include "window/shell/remove_dialog.h"
#include "window/shell/rename_dialog.h"
#include "window/wizard/trash_mover.h"
#include "window/worker/snapshot.h"

// Renaming and removing a project from the main window: the questions, the requests, what their
// replies change in the list until the service's own list shows it, and the folder's trip to the
// Trash. UI thread only.
//
// Entry points for the project panel and the context menus: begin_remove(name) and
// ask_rename(name); busy(name) tells which projects those (and other changes) must leave alone.
namespace zephrakon::window {

// What the flows need of the main window.
struct ProjectChangeHooks {
    std::function<const Snapshot&()> snapshot;  // the window's own copy
    // Sends the request: its id, which its reply names in a later snapshot's method results (0
    // when nothing was sent).
    std::function<RequestId(const client::Request& request)> send;
    std::function<void(const std::string& text, bool error)> notice;
    std::function<void()> refresh;  // ask the worker for a fresh list
    std::function<void()> quit;     // quit now; called once a quit that waited may go
    std::function<void()> repaint;
    // Modal questions; true when the user chose Remove or Rename.
    std::function<bool(const window::RemoveQuestion& question, bool& drop_database, bool& move_folder)> ask_remove;
    std::function<bool(const std::string& current_name, const window::RenameCheck& check, std::string& new_name,
                       bool& rename_folder)>
        ask_rename;
};

class ProjectChanges {
public:
    ProjectChanges(ProjectChangeHooks hooks, UiLanguage language, std::optional<std::filesystem::path> data_folder);

    // Called with the announcement the Trash mover makes from its threads; the window posts its
    // own message from it and calls on_trash_message when that arrives.
    void set_trash_target(TrashMover::Announce announce) { trash_.set_target(std::move(announce)); }
    // The window was made again in another language: questions and notices use it from now on.
    void set_language(UiLanguage language) { language_ = language; }

    // Checks the project's folder on a thread, then asks (on_trash_message). Nothing while the
    // project is busy, a question is open or the service isn't connected.
    void begin_remove(const std::string& name);
    void ask_rename(const std::string& name);
    // The Trash mover's results: finished moves become notices, the awaited check opens the question.
    void on_trash_message();

    // Takes the remove and rename replies out of a Snapshot the window is about to show, hides the
    // rows of removed projects and shows renamed ones under their new name. Gives the renames it
    // applied (old name, new name), for whatever the window keeps under a project's name.
    std::vector<std::pair<std::string, std::string>> apply(Snapshot& snapshot);

    // A rename or removal of the project is on its way, or its row is hidden after one.
    [[nodiscard]] bool busy(const std::string& name) const;
    // Its projects.remove is sent and not yet answered.
    [[nodiscard]] bool removing(const std::string& name) const { return pending_removals_.contains(name); }
    [[nodiscard]] bool question_open() const { return question_open_; }
    // A project's folder is on its way to the Trash.
    [[nodiscard]] bool trash_busy() const { return trash_.busy(); }
    // Whether a quit may happen now. When not (a question is open, a rename or removal the user
    // chose hasn't been answered, a folder is on its way to the Trash), the hooks' quit runs as
    // soon as that has ended: what the user answered is carried out first.
    [[nodiscard]] bool quit_may_go_now();

    // The guard of the project's folder: the user's and system folders, the projects and www
    // folders, the data folder and every other project's folder.
    [[nodiscard]] TrashGuard protected_folders(const std::string& name) const;

private:
    struct PendingRemoval {
        bool drop_database = false;
        bool move_folder = false;
        std::string folder;
    };
    struct RenameRecord {
        std::string new_name;
        std::string path;
    };
    // A projects.remove or projects.rename sent: the project it names, which its reply doesn't.
    struct Asked {
        bool rename = false;
        std::string name;
    };

    [[nodiscard]] const ProjectInfo* changeable(const std::string& name) const;
    void confirm_remove(const std::string& name, const std::string& folder, FolderVerdict verdict);
    void take_remove_reply(const MethodResult& reply, const std::string& name);
    void take_rename_reply(const MethodResult& reply, const std::string& old_name,
                           std::vector<std::pair<std::string, std::string>>& renamed);
    void lay_over(Snapshot& snapshot);
    void quit_when_settled();
    [[nodiscard]] TrashTexts trash_texts() const;

    ProjectChangeHooks hooks_;
    UiLanguage language_;
    std::optional<std::filesystem::path> data_folder_;
    TrashMover trash_;
    bool question_open_ = false;
    bool quit_waiting_ = false;                               // a quit was asked while something here had to end first
    std::string pending_check_;                               // the project whose folder check runs before its question
    std::map<std::string, PendingRemoval> pending_removals_;  // projects.remove sent, not answered
    std::set<std::string> removed_names_;                     // rows hidden until the list drops them
    std::set<std::string> pending_renames_;                   // projects.rename sent, not answered
    std::map<std::string, RenameRecord> rename_records_;      // answered renames laid over each list
    std::map<RequestId, Asked> asked_;                        // the removals and renames out, by request
};

}  // namespace zephrakon::window
