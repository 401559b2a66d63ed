#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// One new-project job: its state, current step and log, shared between the jobs map and the job's
// own thread. The job's operations each take its lock; the cancel flag is read without it.
namespace zephrakon::service {

struct TemplateJob {
    TemplateJob(std::int64_t job_id, std::string job_folder)
        : id(job_id)
        , folder(std::move(job_folder))
    {
    }

    const std::int64_t id;
    std::thread thread;  // written once before the job is shared; joined by whoever prunes or stops
    std::atomic<bool> cancel{false};

    std::mutex lock;  // guards the texts and the log below
    std::string state = "running";
    std::string step;
    std::deque<std::string> log;  // at most MaxJobLines lines, oldest first
    std::string project;          // the registered name, once registered
    const std::string folder;     // the folder the job makes, as UTF-8
    std::string error;
};

// The log keeps this many lines; adding one more drops the oldest.
inline constexpr std::size_t MaxJobLines = 400;

// The step becomes the text and the text is logged.
void set_job_step(TemplateJob& job, std::string_view text);
// The text is logged; the step stays.
void add_job_line(TemplateJob& job, std::string_view text);
// The step alone changes, without a log line (an install's progress).
void set_job_progress(TemplateJob& job, std::string_view text);
void finish_job(TemplateJob& job, std::string_view state, std::string_view error);
// Whether the job is still "running".
[[nodiscard]] bool job_running(TemplateJob& job);

// A job as a poll shows it: a copy taken under the job's lock.
struct TemplateJobView {
    std::int64_t id = 0;
    std::string state;  // "running", "done", "failed" or "cancelled"
    std::string step;
    std::vector<std::string> log;  // oldest first
    std::string folder;            // the folder the job makes, as UTF-8
    std::string project;           // the registered name; empty until registered
    std::string error;             // empty unless the job failed
};

[[nodiscard]] TemplateJobView template_job_view(TemplateJob& job);

}  // namespace zephrakon::service
