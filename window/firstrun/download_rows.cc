/*
 * Works out what the first-run page says about each requested runtime and about all of them
 * together. first_run_download_rows makes a row per request, and set_state picks its state from
 * three sources: the installed versions first, then a listed job, then a collected outcome.
 * download_counts reduces the rows to totals, and the two line builders compare those totals to
 * tell whether a download is still open. Nothing is kept between calls.
 */
#include "window/firstrun/download_rows.h"

#include <algorithm>
#include <array>

#include "core/encodings/text_direction.h"
#include "window/shell/runtime_display_name.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {
namespace {

constexpr std::uint64_t Mebibyte = 1048576;

// An entry with an empty version list counts as not installed. A request without a version is met
// by any installed one; otherwise the whole string must match, so "8.5" is not met by "8.5.2".
bool is_installed(const RuntimeInfo& installed, const RuntimeRequest& request)
{
    auto found = installed.find(request.name);
    if (found == installed.end() || found->second.empty())
        return false;
    if (request.version.empty())
        return true;
    return std::find(found->second.begin(), found->second.end(), request.version) != found->second.end();
}

// The first fitting job wins. The result points into jobs and lasts only while that vector is left
// unchanged.
const DownloadJob* job_of(const std::vector<DownloadJob>& jobs, const RuntimeRequest& request)
{
    for (const DownloadJob& job : jobs) {
        if (job.name == request.name && (request.version.empty() || job.version == request.version))
            return &job;
    }
    return nullptr;
}

// The order of the tests is the rule: an installed runtime is ready even if an earlier try failed,
// and a job now listed hides the outcome of the try before it. Outcomes are looked up by name
// alone, without the version.
void set_state(DownloadRow& row, const RuntimeRequest& request, const RuntimeInfo& installed,
               const std::vector<DownloadJob>& jobs, const std::map<std::string, FinishedJob>& finished,
               UiLanguage language)
{
    using State = DownloadRow::State;
    const DownloadJob* job = job_of(jobs, request);
    auto outcome = finished.find(request.name);
    if (is_installed(installed, request)) {
        row.state = State::ready;
        row.status = ui_text(language, UiTextId::first_run_step_ready);
    } else if (job != nullptr && job->state == "queued") {
        row.state = State::waiting;
        row.status = ui_text(language, UiTextId::first_run_waiting);
    } else if (job != nullptr) {
        // A job in any state but queued lands here, checking and installing too; fraction then
        // stays empty unless bytes are arriving against a known total.
        row.state = State::downloading;
        row.status = download_state_text(*job, language);
        row.fraction = download_fraction(*job);
        row.job = job->id;
    } else if (outcome != finished.end() && outcome->second.state == "cancelled") {
        row.state = State::cancelled;
        row.status = ui_text(language, UiTextId::cancelled);
    } else if (outcome != finished.end()) {
        row.state = State::failed;
        row.status = ui_text_format(language, UiTextId::failed, {outcome->second.message});
    } else {
        row.state = State::waiting;
        row.status = ui_text(language, UiTextId::first_run_waiting);
    }
}

}  // namespace

std::string size_text(std::uint64_t bytes)
{
    bool megabytes = bytes >= Mebibyte;
    std::uint64_t unit = megabytes ? Mebibyte : 1024;
    // Adding half a unit before the division rounds to the nearest tenth: 512 bytes give (5120 +
    // 512) / 1024 = 5, shown as "0.5 KB".
    std::uint64_t tenths = (10 * bytes + unit / 2) / unit;
    std::string suffix = megabytes ? " MB" : " KB";
    // The limit is tested on the rounded tenths: 10199 bytes, just under 10 KB, give 100 tenths
    // and so "10 KB".
    if (tenths < 100 && tenths % 10 != 0)
        return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + suffix;
    return std::to_string((tenths + 5) / 10) + suffix;
}

std::string download_state_text(const DownloadJob& job, UiLanguage language)
{
    if (job.state == "downloading") {
        if (job.total == 0)
            return std::string(ui_text(language, UiTextId::runtimes_downloading_no_size));
        return ui_text_format(language, UiTextId::runtimes_downloading,
                              {size_text(std::min(job.received, job.total)), size_text(job.total)});
    }
    if (job.state.empty() || job.state == "queued" || job.state == "checking")
        return std::string(ui_text(language, UiTextId::starting));
    return std::string(ui_text(language, UiTextId::runtimes_installing));
}

std::optional<double> download_fraction(const DownloadJob& job)
{
    if (job.state != "downloading" || job.total == 0)
        return std::nullopt;
    // The cap keeps the fraction at 1.0 or less when more bytes arrive than the total announced;
    // the test above keeps the divisor from being 0.
    return static_cast<double>(std::min(job.received, job.total)) / static_cast<double>(job.total);
}

std::vector<DownloadRow> first_run_download_rows(const std::vector<RuntimeRequest>& requests,
                                                 const RuntimeInfo& installed, const std::vector<DownloadJob>& jobs,
                                                 const std::map<std::string, FinishedJob>& finished,
                                                 UiLanguage language)
{
    std::vector<DownloadRow> rows;
    for (const RuntimeRequest& request : requests) {
        DownloadRow row;
        row.name = request.name;
        row.label = runtime_display_name(request.name);
        if (!request.version.empty())
            row.label += " " + request.version;
        set_state(row, request, installed, jobs, finished, language);
        rows.push_back(std::move(row));
    }
    return rows;
}

DownloadCounts download_counts(const std::vector<DownloadRow>& rows)
{
    // Waiting and downloading rows add to total alone, so ready + failed < total holds exactly
    // while some row is open: one ready, one cancelled and one waiting give 1 + 1 < 3.
    DownloadCounts counts;
    for (const DownloadRow& row : rows) {
        ++counts.total;
        if (row.state == DownloadRow::State::ready)
            ++counts.ready;
        if (row.state == DownloadRow::State::failed || row.state == DownloadRow::State::cancelled)
            ++counts.failed;
    }
    return counts;
}

std::string first_run_ready_text(const std::vector<DownloadRow>& rows, UiLanguage language, bool downloads_skipped)
{
    if (rows.empty()) {
        return std::string(ui_text(language,
                                   downloads_skipped ? UiTextId::nothing_downloaded_yet_project_offers
                                                     : UiTextId::nothing_downloaded_yet_settings_runtimes));
    }
    std::vector<std::string> ready;
    std::vector<std::string> missing;
    for (const DownloadRow& row : rows) {
        if (row.state == DownloadRow::State::ready)
            ready.push_back(row.label);
        if (row.state == DownloadRow::State::failed || row.state == DownloadRow::State::cancelled)
            missing.push_back(row.label);
    }
    DownloadCounts counts = download_counts(rows);
    std::vector<std::string> parts;
    const std::string_view comma = list_separator(language);
    if (!ready.empty()) {
        std::string joined = join_with(ready, comma);
        // In a right-to-left language the joined labels are forced left to right as one run,
        // separators included.
        parts.push_back(is_rtl(language) ? core::force_ltr(joined) : joined);
    }
    if (counts.ready + counts.failed < counts.total) {
        parts.push_back(ui_text_format(language, UiTextId::still_downloading_ready,
                                       {std::to_string(counts.ready), std::to_string(counts.total)}));
    }
    if (!missing.empty())
        parts.push_back(
            ui_text_format(language, UiTextId::didnt_download_try_again_settings, {join_with(missing, comma)}));
    return join_with(parts, " \u00B7 ");
}

std::string first_run_progress_text(const std::vector<DownloadRow>& rows, UiLanguage language)
{
    DownloadCounts counts = download_counts(rows);
    // An empty list fails this test, as 0 + 0 < 0 is false, and so gets the text for nothing
    // downloaded.
    if (counts.ready + counts.failed < counts.total)
        return ui_text_format(language, UiTextId::ready_you_can_go_next,
                              {std::to_string(counts.ready), std::to_string(counts.total)});
    return first_run_ready_text(rows, language, false);
}

std::string join_with(const std::vector<std::string>& texts, std::string_view separator)
{
    std::string joined;
    for (std::size_t index = 0; index < texts.size(); ++index) {
        if (index > 0)
            joined += separator;
        joined += texts[index];
    }
    return joined;
}

}  // namespace zephrakon::window
