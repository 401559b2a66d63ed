#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/requests.h"
#include "client/service_client.h"
#include "window/worker/service_worker.h"

// What the worker thread keeps between passes, and what one pass collects before it is copied
// into the snapshot. Worker thread only.
namespace zephrakon::window {

struct TrackedDownload {
    std::int64_t id = 0;
    std::map<std::string, DownloadAsker> labels;  // the progress labels it was asked under, and who asked
    std::string display;
    std::string name;
};

// A refresh reply; null when it wasn't asked for this pass or the connection went. A reply heard
// again unchanged is the very object heard before.
using Heard = std::shared_ptr<const client::Response>;

// The refresh's requests, each with the last reply heard to it.
enum class RefreshSlot : std::uint8_t { projects, status, web, databases, installed, log, shared, updates, count };

// The refresh's replies as the window was last told them, to know a pass that changed nothing.
struct ToldReplies {
    Heard projects, status, web, databases, installed, log, shared, updates;
    UiLanguage language = UiLanguage::english;
};

struct ServiceWorker::ThreadState {
    std::string instance;
    std::optional<client::ServiceClient> connection;
    bool may_start = true;
    std::string current_project;
    ProjectLog log;
    bool cms_looked_up = false;     // the ZephCMS look-up ran for current_project
    bool project_is_cms = false;    // its answers, false until it ran
    bool cms_studio_found = false;  // ZephCMS Studio is there for a ZephCMS project
    bool runtimes_stale = true;
    std::int32_t pass_count = 0;
    bool settings_open = false;
    std::vector<TrackedDownload> downloads;
    std::int64_t create_job_id = 0;
    std::vector<DownloadOutcome> carried;
    std::optional<ToldReplies> told;  // none until a pass was copied, and after the connection went
    // The last reply to each refresh request, so that one heard again is not decoded again.
    std::array<client::KeptReply, static_cast<std::size_t>(RefreshSlot::count)> kept;

    // Sends over the kept connection; no value without one, and a request without reply drops it.
    std::optional<client::Response> call(const client::Request& request);
    // A refresh request over the kept connection (which a request without reply drops).
    Heard poll(RefreshSlot slot, const client::Request& request);
    // True when the pass asked for and heard nothing the window wasn't told already: it wasn't
    // busy (no command ran, no job was followed at its start or end), and every reply of the refresh equals the one
    // told (a reply not asked for this pass counts as unchanged). Such a pass is neither decoded nor posted, so an idle
    // window does no work for it.
    [[nodiscard]] bool changed_nothing(const Pass& pass, bool busy, UiLanguage language) const;
    // Whether the pass is quiet as above and every reply but the status equals the one told.
    [[nodiscard]] bool same_but_status(const Pass& pass, bool busy, UiLanguage language) const;
    // The same, except that the memory figure the window shows changed: only that line is new.
    [[nodiscard]] bool changed_only_memory(const Pass& pass, bool busy, UiLanguage language) const;
    // Notes the pass's replies as told, to compare the next pass with.
    void remember_told(const Pass& pass, UiLanguage language);
    // A new selection starts its log and its ZephCMS look-up again.
    void select(const std::string& project);
    // Once per selected project, from a successful projects.list reply: whether its folder holds a
    // ZephCMS project, and then whether ZephCMS Studio is there to open it.
    void look_up_cms(const Heard& projects);
};

struct ServiceWorker::Pass {
    std::vector<RequestId> done_requests;
    std::vector<RequestResult> request_results;
    std::vector<WebResult> web_results;
    std::vector<MethodResult> method_results;
    std::vector<DownloadOutcome> download_results;
    std::string error;
    std::string settings_error;
    std::string env_text;
    std::string project_to_select;
    std::optional<nlohmann::json> runtime_list;
    std::optional<std::string> runtime_list_error;
    std::optional<std::string> ini_path;
    std::optional<std::string> ini_error;
    bool ini_final = false;
    RequestId ini_request = 0;
    std::optional<CreateJob> create_update;
    std::optional<std::map<std::string, std::string>> template_defaults;
    bool runtime_list_wanted = false;

    // The refresh's replies.
    Heard projects;
    Heard status;
    Heard web;
    Heard databases;
    Heard installed;
    Heard log;
    Heard shared;
    Heard updates;
    bool download_finished = false;
    std::map<std::string, std::string> download_texts;
    std::vector<DownloadJob> downloads;
};

// Overwrites every text inside the value with zero bytes (objects and arrays walked).
void wipe_json_texts(nlohmann::json& value);
void wipe_text(std::string& text);

// The folder's last name, or the whole text when that is empty.
[[nodiscard]] std::string folder_subject(std::string_view folder);

}  // namespace zephrakon::window
