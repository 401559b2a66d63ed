#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/result/result.h"
#include "core/processes/process_group_ledger.h"
#include "service/templates/template_hooks.h"
#include "service/templates/template_job.h"

// New projects made from templates, each a job on a thread of its own: the request answers the
// job's id at once, clients poll it and may cancel it. At most two jobs run at once, never two for
// one folder. The service reaches the others only through its hooks.
namespace zephrakon::service {

// projects.create's parameters.
struct CreateRequest {
    std::string template_id;
    std::string name;
    std::filesystem::path parent;  // the existing folder the project folder is made in
    // php, node, python, database, web: the version to write; no value removes the key.
    std::map<std::string, std::optional<std::string>> versions;
};

// How a job ended: "done", "failed" or "cancelled", with why.
struct JobEnd {
    std::string state;
    std::string error;
};

class TemplateService {
public:
    // `hooks` reach the other services (not null); `ledger` notes the steps' process groups, so a
    // crashed service's next start ends them; may be null.
    TemplateService(std::filesystem::path data_folder, std::unique_ptr<TemplateHooks> hooks,
                    core::ProcessGroupLedger* ledger = nullptr);
    TemplateService(const TemplateService&) = delete;
    TemplateService& operator=(const TemplateService&) = delete;
    // Stops, waiting for every job thread.
    ~TemplateService();

    // Checks the request and starts its job. Refusals: bad_name, bad_folder, folder_exists,
    // bad_params, stopping, busy.
    [[nodiscard]] base::Result<std::int64_t> create(const CreateRequest& request);
    // The job's state for polling; nothing for an id no job has (any more).
    [[nodiscard]] std::optional<TemplateJobView> job(std::int64_t id);
    // True when the job runs and its cancel flag has now been raised.
    [[nodiscard]] bool cancel(std::int64_t id);
    [[nodiscard]] bool any_running();
    // Holds new jobs back while leftovers are removed: false, changing nothing, while a job runs
    // or the mark is set already.
    [[nodiscard]] bool begin_cleaning();
    void end_cleaning();
    // Refuses new jobs, cancels every job and waits for their threads.
    void stop();

private:
    void job_main(const std::shared_ptr<TemplateJob>& job, const CreateRequest& request);
    // The job's work; the job folder it made (if any) goes before the end is reported.
    [[nodiscard]] JobEnd run(TemplateJob& job, const CreateRequest& request,
                             std::optional<std::filesystem::path>& job_folder);
    // Under lock_: refuses a folder being made or a third running job, and prunes finished jobs.
    [[nodiscard]] base::Result<void> admit_locked(const std::string& folder);

    const std::filesystem::path data_folder_;
    const std::unique_ptr<TemplateHooks> hooks_;
    core::ProcessGroupLedger* const ledger_;  // not owned; may be null

    std::mutex lock_;  // guards everything below; taken before a job's lock, never by a job thread
    std::map<std::int64_t, std::shared_ptr<TemplateJob>> jobs_;  // finished ones too, until pruned
    std::int64_t next_id_ = 1;
    bool stopping_ = false;
    bool cleaning_ = false;  // leftovers are being removed: no job starts
};

}  // namespace zephrakon::service
