#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "base/result/result.h"
#include "service/runtimes/http_transport.h"
#include "service/runtimes/runtime_list.h"
#include "service/runtimes/runtime_listing.h"

namespace zephrakon::service {

struct RuntimeServiceOptions {
    std::filesystem::path data_folder;
    std::string platform;  // this build's runtime platform; entries for it or "any" are offered
    std::vector<TrustedKey> trusted_keys;
    std::string list_url;
    std::string signature_url;
    std::function<std::int64_t()> clock;      // seconds since 1970 UTC; empty: the system clock
    std::function<void(std::int64_t)> sleep;  // the list check's wait before its retry; empty: a real wait
    std::int64_t retry_delay_ms = 3000;
    std::int32_t cache_minutes = 60;  // how long a fetched list is used without asking again
    std::string builtin_templates;    // the built-in project templates, a JSON array
};

// An install job as jobs.get shows it.
struct RuntimeJobView {
    std::int64_t id = 0;
    std::string name;
    std::string requested;  // the version as asked; empty for the newest
    std::string version;    // chosen from the list
    std::string state;
    std::uint64_t received = 0;
    std::uint64_t total = 0;
    std::string message;
};

// The checked runtime list as kept in memory.
struct CachedRuntimeList {
    Manifest manifest;
    std::string key_id;                 // empty for a list read from disk
    std::vector<std::string> warnings;  // empty for a list read from disk
    std::chrono::steady_clock::time_point fetched_at;
};

// The one owner of the runtime list and of runtime installs in the service. Installs are jobs run
// one after the other on one job thread (started with the first install); removals run on the
// asking thread. Three locks (the cached list, the stored list files, the jobs), never held
// together nor across network or disk work. Every member may be called from any thread.
class RuntimeService {
public:
    // One install, shared by the job table, the queue and the job thread. The texts and counters
    // are guarded by the service's jobs lock.
    struct Job {
        std::int64_t id = 0;
        std::string name;
        std::string requested;  // the version as asked; empty for the newest
        std::string version;    // chosen from the list
        std::string state = "queued";
        std::string message;
        std::uint64_t received = 0;
        std::uint64_t total = 0;
        std::atomic<bool> cancel{false};
    };

    // Clears what interrupted installs, removals and downloads of an earlier run left. Starts no
    // thread. An empty transport means nothing can be fetched.
    RuntimeService(RuntimeServiceOptions options, std::shared_ptr<HttpTransport> transport);
    RuntimeService(const RuntimeService&) = delete;
    RuntimeService& operator=(const RuntimeService&) = delete;
    // Stops, waits for the job thread.
    ~RuntimeService();

    // runtimes.install: the id of a new install job, or of an unfinished one asked for the same way.
    // Refusals: bad_params, downloads_unavailable, stopping, busy.
    [[nodiscard]] base::Result<std::int64_t> start_job(const std::string& name, const std::string& version);
    // jobs.get: the job; nothing for a job not remembered.
    [[nodiscard]] std::optional<RuntimeJobView> job(std::int64_t id);
    // jobs.cancel: true when the job exists and was unfinished, so its cancel flag was set now.
    [[nodiscard]] bool cancel(std::int64_t id);
    // runtimes.list, before the request handler adds its own members. Never refuses: a list that
    // can't be had is the listing's `list` refusal.
    [[nodiscard]] RuntimeListing list(bool refresh, bool installed_only, bool cached);
    // runtimes.remove of <name>/<folder name>, after the handler made sure no site uses it.
    // Refusals: bad_params, busy, not_removed.
    [[nodiscard]] base::Result<void> remove(const std::string& name, const std::string& version);
    // The install folder that remove(name, version) would take away; nothing when there is none.
    // Who uses a runtime is judged by this folder, so the check and the removal can't part.
    [[nodiscard]] std::optional<std::filesystem::path> install_to_remove(const std::string& name,
                                                                         const std::string& version) const;
    // The checked list, from memory or fetched now; one fetch at a time.
    [[nodiscard]] base::Result<CachedRuntimeList> manifest(bool refresh);
    // manifest(true) reduced to the list: the update service's way to it.
    [[nodiscard]] base::Result<Manifest> fetch_manifest_for_updates();
    // Checks a list read from disk; an expired one is still taken.
    [[nodiscard]] std::optional<Manifest> stored_manifest(const std::optional<std::string>& list_text,
                                                          const std::optional<std::string>& signature_text);
    // The project templates: with `allow_fetch` those of the list (fetched when stale), else those
    // of the list in memory, else stored_templates.
    [[nodiscard]] base::Result<std::vector<core::ProjectTemplate>> templates(bool allow_fetch);
    // The templates without a fetch: the stored list's, else the built-in ones; "the project
    // templates couldn't be loaded; connect to the internet and open New project again".
    [[nodiscard]] base::Result<std::vector<core::ProjectTemplate>> stored_templates();
    // True while a removal runs or any job is unfinished.
    [[nodiscard]] bool busy();
    // Bracket the removal of leftover downloads: no job starts and nothing is removed meanwhile.
    [[nodiscard]] bool begin_download_cleanup();
    void end_download_cleanup();
    // Refuses new jobs, cancels the list fetch under way and every job, wakes the job thread.
    void stop();

private:
    void job_loop();
    void run(Job& job);
    void set_job_state(Job& job, std::string_view state, std::string_view message = {});
    [[nodiscard]] std::int64_t now() const;
    [[nodiscard]] std::filesystem::path runtimes_folder() const;
    [[nodiscard]] std::optional<CachedRuntimeList> stored_list();
    [[nodiscard]] std::vector<OfferedRuntime> offered(const CachedRuntimeList& list) const;

    const RuntimeServiceOptions options_;
    std::shared_ptr<HttpTransport> transport_;  // may be empty: then nothing is fetched

    std::mutex list_mutex_;                         // guards cached_list_ and fetching_
    std::condition_variable list_ready_;            // a fetch ended
    std::optional<CachedRuntimeList> cached_list_;  // the last list fetched and checked in this run
    bool fetching_ = false;

    std::mutex files_mutex_;  // guards the stored list files in the state folder and cached_templates_
    // Templates found without a fetch (the stored list's or the built-in ones); dropped when a list
    // is fetched.
    std::optional<std::vector<core::ProjectTemplate>> cached_templates_;
    std::atomic<bool> stop_fetch_{false};  // the cancel flag of every list fetch

    std::mutex jobs_mutex_;                              // guards everything below and every job's texts and counters
    std::condition_variable jobs_changed_;               // wakes the job thread
    std::map<std::int64_t, std::shared_ptr<Job>> jobs_;  // every job still remembered, by id
    std::deque<std::pair<std::int64_t, std::shared_ptr<Job>>> queue_;  // waiting for the job thread
    std::int64_t next_id_ = 1;
    bool stopping_ = false;
    bool thread_started_ = false;
    bool cleaning_downloads_ = false;  // leftover downloads are being removed
    int removals_ = 0;                 // removals under way
    std::thread job_thread_;
};

// "done", "failed" and "cancelled".
[[nodiscard]] bool is_finished_state(std::string_view state);

}  // namespace zephrakon::service
