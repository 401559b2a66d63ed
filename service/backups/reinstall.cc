/*
 * Decides whether the packages a backup left out are installed again, and installs them.
 * choose_install weighs the caller's wish against where the backup was made and may add a reason
 * for the job's log. reinstall_left_out runs the install steps in order and ends at the first that
 * fails. Each step writes to its own log file, and the last lines of it are copied into the job's
 * log.
 */
#include <system_error>

#include "core/backup/backup_files.h"
#include "core/backup/backup_seal.h"
#include "core/backup/computer_id.h"
#include "core/backup/job_paths.h"
#include "core/files/log_tail.h"
#include "core/runtimes/tool_resolution.h"
#include "core/runtimes/tool_step.h"
#include "service/backups/backup_service.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace fs = std::filesystem;

// Together these bound what one step adds to the job's log: 20 lines of at most 1000 bytes, taken
// from the last 4 MiB of its output.
constexpr std::size_t MaxStepLogBytes = 4194304;
constexpr std::size_t MaxLineBytes = 1000;
constexpr std::size_t ShownLines = 20;

// The last lines of a step's output as a terminal would show them: a progress display that
// rewrites its line with carriage returns shows only its final state.
std::vector<std::string> last_lines(const fs::path& log)
{
    const std::string text = read_log_tail(log, MaxStepLogBytes, TailStart::line_start).value_or(LogTail{}).text;
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, std::min(end - start, MaxLineBytes));
        start = end + 1;
        // Drops the carriage return of a "\r\n" ending first. Otherwise the search below would
        // find that one and leave an empty line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // "10%\r55%\r100%" becomes "100%".
        if (const std::size_t carriage = line.rfind('\r'); carriage != std::string::npos)
            line = line.substr(carriage + 1);
        if (!line.empty())
            lines.push_back(line);
    }
    if (lines.size() > ShownLines)
        lines.erase(lines.begin(), lines.end() - ShownLines);
    return lines;
}

}  // namespace

// The order of the tests matters: an explicit yes wins wherever the backup was made, and where it
// was made counts just after that. For a backup not made here, no answer and an explicit no both
// give false with a reason.
InstallChoice BackupService::choose_install(const fs::path& zip, const BackupInfo& info,
                                            std::optional<bool> asked) const
{
    if (info.left_out.empty())
        return {asked.value_or(false), ""};
    if (asked && *asked)
        return {true, ""};
    // Here an unset wish means yes, while an explicit no is followed without a reason, since the
    // caller chose it.
    if (backup_made_here(zip, info, data_folder_))
        return {asked.value_or(true), ""};
    // A backup that names no computer never matches, even if this computer's id were read as empty
    // too.
    const bool this_computer = !info.computer.empty() && read_computer_id(data_folder_) == info.computer;
    if (!this_computer)
        return {false, "Made on another computer: the packages that were left out weren't installed"};
    if (has_older_seal(info))
        return {false, "Made by an older Zephrakon: the packages that were left out weren't installed"};
    return {false, "Changed since it was made on this computer: the packages that were left out weren't installed"};
}

base::Result<void> BackupService::reinstall_left_out(Job& job, const fs::path& folder,
                                                     const std::vector<std::string>& left_out)
{
    // The same folder that run_restore prepares, so the step logs go when the restore's end
    // removes it.
    const fs::path work = job_work_folder(data_folder_, job.id);
    std::error_code ignored;
    fs::create_directories(work, ignored);
    int number = 0;
    for (const InstallStep& step : restore_install_steps(folder, left_out)) {
        ++number;
        if (job.cancel.load())
            return base::failed("cancelled");
        const auto plan = resolve_tool(step.tool, folder, data_folder_);
        if (!plan)
            return base::failed(step.tool + ": " + plan.error());
        job_step(job, tool_step_line(step.tool, step.args));
        // Numbered, so that two steps with the same tool don't share a log: step-1.log,
        // step-2.log.
        const fs::path log = work / ("step-" + std::to_string(number) + ".log");
        const auto outcome = run_tool_step({*plan, step.args, folder, log, nullptr}, job.cancel, {});
        if (!outcome)
            return base::failed(step.tool + " didn't start: " + outcome.error());
        if (outcome->end == ToolStepEnd::cancelled)
            return base::failed("cancelled");
        if (outcome->end == ToolStepEnd::timed_out)
            return base::failed(step.label + " ran for 20 minutes without finishing and was stopped");
        // Copied before the exit code is tested, so a failed step's output can be read in the
        // job's log. Cancelled and timed-out steps have returned by now and add no lines.
        for (const std::string& line : last_lines(log))
            job_log(job, line);
        if (outcome->exit_code != 0)
            return base::failed(step.label + " ended with exit code " + std::to_string(outcome->exit_code));
    }
    return base::succeeded();
}

}  // namespace zephrakon::service
