#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "client/backup_job.h"
#include "client/requests.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/native_window.h"
#include "window/shell/ui_language.h"

// A long backup, restore or new-project-from-backup job, started and followed on a thread of its
// own with a connection of its own, behind a small modal progress dialog with Cancel, so that the
// window's loop never waits on the service.
namespace zephrakon::window {

// How the job ended: its last status (null when none came) and why it can't be followed (empty
// when it could to its end).
struct JobResult {
    nlohmann::json status;
    std::string error;
};

// What the dialog and the polling thread share.
class JobBox {
public:
    // Starts the job with `start` (its reply names the job's integer "job"), then asks for the
    // job's status (requests::backup_job) every 300 ms until its "state" is no longer "running";
    // a cancel asked for is sent once (requests::backup_job_cancel). Runs on the polling thread.
    void poll(const std::string& instance, const client::Request& start);

    void ask_cancel() { cancel_.store(true); }
    // The dialog couldn't run, so nobody would follow the job: it isn't started when it hasn't
    // been yet, else it is cancelled, and the thread ends before its next poll.
    void stop()
    {
        cancel_.store(true);
        stop_.store(true);
    }

    // The latest status and whether the job is over (or can't be followed any more).
    [[nodiscard]] nlohmann::json status() const;
    [[nodiscard]] bool done() const;
    [[nodiscard]] JobResult result() const;

private:
    void fail(std::string error);
    void store(nlohmann::json status, bool running);

    mutable std::mutex lock_;
    nlohmann::json status_;  // the latest backup.get result; null until the first
    std::string error_;      // why the job can't be followed
    bool done_ = false;      // stays set once set
    std::atomic<bool> cancel_ = false;
    std::atomic<bool> stop_ = false;
};

// The progress dialog: its layout, its texts at the start, and what a status shows in it.
[[nodiscard]] platform::DialogTemplate job_dialog_template(bool right_to_left);
void show_job_start(platform::DialogHost& host, const std::string& title, UiLanguage language);
void show_job_status(platform::DialogHost& host, const nlohmann::json& status, UiLanguage language,
                     bool cancel_pressed);

// Starts the job and shows its progress modally over `owner` until it has ended; the caller words
// the outcome with job_outcome_text. Kinds: backup, restore and a new project from a backup, each
// started by its request of client/requests.h.
[[nodiscard]] JobResult run_job(platform::NativeWindow* owner, UiLanguage language, client::BackupJobKind kind,
                                const std::string& project, const std::string& instance, const client::Request& start);

}  // namespace zephrakon::window
