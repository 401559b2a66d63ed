#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/template_entries.h"
#include "client/update_status.h"
#include "window/projects/download_job.h"
#include "window/projects/log_entry.h"
#include "window/projects/project_info.h"
#include "window/projects/runtime_info.h"
#include "window/projects/server_status.h"
#include "window/projects/shared_sites_info.h"
#include "window/worker/command.h"

// The window's copy of what it last learnt from the service. The worker writes it under its
// mutex; the UI thread gets an independent copy with ServiceWorker::take_snapshot.
namespace zephrakon::window {

enum class ConnectionState : std::uint8_t {
    connecting = 0,
    starting = 1,
    connected = 2,
    not_running = 3,
    start_failed = 4,
    not_answering = 5,
    stopping = 6,
};

struct ProjectLog {
    std::string project;
    bool loaded = false;
    std::vector<LogEntry> entries;
    friend bool operator==(const ProjectLog&, const ProjectLog&) = default;
};

// The new-project job the wizard started.
struct CreateJob {
    std::int64_t id = 0;
    std::string state;  // empty while asked for; "running", "done", "failed", "cancelled"
    std::string step;
    std::vector<std::string> log;
    std::string project;
    std::string error;
    // The worker asks no more about it: the job is over, whatever its state text says (a status
    // without one included).
    bool ended = false;
    friend bool operator==(const CreateJob&, const CreateJob&) = default;
};

struct DownloadOutcome {
    std::string name;
    std::string state;  // "failed" or "cancelled"
    std::string message;
    friend bool operator==(const DownloadOutcome&, const DownloadOutcome&) = default;
};

// In each result record exactly one of result and error carries the outcome, and `request` is
// the id the worker gave the request as it was sent: its sender waits on that.
struct RequestResult {
    std::string label;
    std::string series;
    std::optional<nlohmann::json> result;
    std::string error;
    bool saving = false;
    RequestId request = 0;
};

struct WebResult {
    std::string name;
    std::optional<nlohmann::json> result;
    std::string error;
    RequestId request = 0;
};

struct MethodResult {
    std::string method;
    std::string series;
    std::optional<nlohmann::json> result;
    std::string error;
    RequestId request = 0;
};

// updates.status as the window keeps it: 0 unknown (not read, or a reply of another shape), 1 idle,
// 2 checking, 3 downloading, 4 ready, 5 failed. A downloading or ready status always names its
// version, and a ready one its package file; notes_url is empty unless it is plain https.
struct Snapshot {
    // Replaced by each refresh.
    ConnectionState state = ConnectionState::connecting;
    std::string message;
    bool projects_ok = false;
    std::vector<ProjectInfo> projects;
    ServerStatus servers;
    RuntimeInfo installed_runtimes;
    bool installed_runtimes_loaded = false;
    nlohmann::json databases;
    ProjectLog log;
    bool project_is_cms = false;
    bool cms_studio_found = false;
    std::map<std::string, std::string> download_texts;  // request label to progress text
    std::vector<DownloadJob> downloads;
    std::vector<DownloadOutcome> download_results;  // one-shot
    std::string projects_dir;
    SharedSitesInfo shared;
    client::UpdateStatus update;
    // Kept until the page asks again.
    bool templates_loaded = false;
    std::string templates_error;
    std::vector<client::TemplateEntry> templates;
    CreateJob create_job;
    bool template_defaults_loaded = false;
    std::map<std::string, std::string> template_defaults;
    // One-shot: each reaches exactly one copy.
    std::optional<nlohmann::json> runtime_list;
    std::string runtime_list_error;
    bool runtime_list_refreshed = false;
    std::string settings_error;
    std::vector<RequestId> done_requests;  // the queued commands a pass ran, in order
    std::vector<RequestResult> request_results;
    std::vector<WebResult> web_results;
    std::vector<MethodResult> method_results;
    std::string ini_path;
    std::string ini_error;
    bool ini_final = false;
    RequestId ini_request = 0;  // the php_ini_files command the path answers
    std::string error;
    std::string env_lines;  // secret: holds a password
    std::string project_to_select;
    bool stopped = false;
    std::string stop_error;
};

// Whether a request of the method, or its reply, carries a password that no copy may keep: root's
// password of a MariaDB series, read or set.
[[nodiscard]] bool carries_secret(std::string_view method);

// Whether any reply or result of the snapshot, or its .env lines, contains the text.
[[nodiscard]] bool snapshot_holds_text(const Snapshot& snapshot, std::string_view text);

// Overwrites the texts of every reply whose method carries a secret with zero bytes. Each holder
// of a copy of the snapshot calls it once its readers are done with the replies.
void wipe_secret_results(Snapshot& snapshot);

// Empties the one-shot fields that take_snapshot leaves behind in the worker's copy (env_lines and
// method_results are moved out before).
void clear_one_shot_fields(Snapshot& snapshot);

}  // namespace zephrakon::window
