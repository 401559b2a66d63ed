#include "service/host/requests/folder_requests.h"

#include <chrono>
#include <mutex>

#include "base/encodings/json_members.h"
#include "core/encodings/text_paths.h"
#include "core/protocol/host_codes.h"
#include "core/protocol/keys.h"
#include "core/protocol/params.h"
#include "service/host/refusals.h"
#include "service/host/requests/folder_cleanup.h"
#include "service/host/requests/json_or_null.h"
#include "service/host/service.h"
#include "service/jobs/folder_size.h"
#include "service/jobs/leftover_cleanup.h"
#include "service/jobs/log_cleanup.h"
#include "service/projects/projects_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;

// How long a folders request may walk the data folder, counted from when it may start.
constexpr auto ScanBudget = std::chrono::seconds(4);

constexpr std::string_view Logs = "logs";
constexpr std::string_view LeftoversFolder = "leftovers";

// Holds new runtime jobs and new projects back while leftovers go; a mark that can't be taken
// (work is running) leaves that work's places out of the clean-up.
class CleaningMarks {
public:
    explicit CleaningMarks(Service& service)
        : service_(service)
        , runtimes_(!service.runtimes || service.runtimes->begin_download_cleanup())
        , templates_(!service.templates || service.templates->begin_cleaning())
    {
    }
    CleaningMarks(const CleaningMarks&) = delete;
    CleaningMarks& operator=(const CleaningMarks&) = delete;
    ~CleaningMarks()
    {
        if (service_.runtimes && runtimes_)
            service_.runtimes->end_download_cleanup();
        if (service_.templates && templates_)
            service_.templates->end_cleaning();
    }

    // Whether the clean-up may go into the runtime jobs' and the new-project jobs' places.
    [[nodiscard]] bool runtimes() const { return runtimes_; }
    [[nodiscard]] bool templates() const { return templates_; }

private:
    Service& service_;
    const bool runtimes_;   // no runtime job runs, and the runtime service's mark (if any) is ours to end
    const bool templates_;  // the same for new-project jobs and the template service's mark
};

// What a clean-up could free now, and whether running work keeps its leftovers out of it.
void add_clean_figures(Service& service, const CleanContext& context, std::chrono::steady_clock::time_point deadline,
                       nlohmann::json& answer)
{
    const std::filesystem::path& data_folder = *service.data_folder;
    const bool runtimes_busy = service.runtimes && service.runtimes->busy();
    const bool templates_busy = service.templates && service.templates->any_running();
    answer[keys::LogsBytes] = clean_bytes(list_old_logs(data_folder, context, nullptr));
    answer[keys::LeftoversBytes] =
        clean_bytes(list_leftovers(data_folder, runtimes_busy, templates_busy, deadline, context, nullptr));
    answer[keys::Installing] = runtimes_busy || templates_busy;
}

// The folders the clean-up keeps out of, from the settings as they are now; read before the
// clean-up lock is taken.
std::optional<base::Refusal> read_clean_context(Service& service, CleanContext& context)
{
    ZEPH_TRY(const auto settings, service.config->read());
    context = clean_context(settings);
    return std::nullopt;
}

// A listing's skipped path joins the removal's unless that path is there already.
void add_skipped_record(std::vector<SkippedItem>& skipped, const SkippedItem& item)
{
    for (const SkippedItem& known : skipped)
        if (known.path == item.path)
            return;
    skipped.push_back(item);
}

}  // namespace

nlohmann::json projects_folder_json(const ProjectsFolderChoice& choice)
{
    nlohmann::json description = nlohmann::json::object();
    description[keys::ProjectsDir] = json_or_null(choice.in_use);
    description[keys::DefaultProjectsDir] = json_or_null(choice.default_folder);
    description[keys::Custom] = choice.custom;
    return description;
}

std::optional<base::Refusal> folders_get_request(Service& service, const nlohmann::json&, nlohmann::json& result)
{
    CleanContext context;
    if (auto refusal = read_clean_context(service, context))
        return refusal;
    ZEPH_TRY(const auto choice, service.projects_folder->choice());
    nlohmann::json description = projects_folder_json(choice);
    description[keys::DataDir] = path_to_utf8(*service.data_folder);
    // One walk or clean-up at a time; the settings are read before the lock.
    const std::lock_guard scan(service.folder_scan_lock);
    const auto deadline = std::chrono::steady_clock::now() + ScanBudget;
    const FolderSize size = folder_size(*service.data_folder, deadline);
    description[keys::DataBytes] = size.bytes;
    description[keys::DataComplete] = size.complete;
    add_clean_figures(service, context, deadline, description);
    result = std::move(description);
    return std::nullopt;
}

std::optional<base::Refusal> folders_clean_request(Service& service, const nlohmann::json& params,
                                                   nlohmann::json& result)
{
    CleanContext context;
    if (auto refusal = read_clean_context(service, context))
        return refusal;
    const std::string what = protocol::string_param(params, keys::What);
    if (what != Logs && what != LeftoversFolder)
        return base::refused(protocol::codes::BadParams, "\"what\" is \"logs\" or \"leftovers\"");
    const std::filesystem::path& data_folder = *service.data_folder;
    const std::lock_guard scan(service.folder_scan_lock);
    const auto deadline = std::chrono::steady_clock::now() + ScanBudget;
    std::vector<SkippedItem> listing_skipped;
    CleanResult outcome;
    if (what == Logs) {
        outcome = remove_old_logs(data_folder, list_old_logs(data_folder, context, &listing_skipped), context);
    } else {
        const CleaningMarks marks(service);
        const auto items =
            list_leftovers(data_folder, !marks.runtimes(), !marks.templates(), deadline, context, &listing_skipped);
        outcome = remove_leftovers(data_folder, items, context);
    }
    for (const SkippedItem& item : listing_skipped)
        add_skipped_record(outcome.skipped_items, item);
    outcome.skipped = static_cast<std::int64_t>(outcome.skipped_items.size());
    nlohmann::json answer = clean_result_json(what, outcome);
    add_clean_figures(service, context, deadline, answer);
    result = std::move(answer);
    return std::nullopt;
}

std::optional<base::Refusal> folders_set_request(Service& service, const nlohmann::json& params, nlohmann::json& result)
{
    const auto* member = base::member(params, keys::ProjectsDir);
    if (member == nullptr || !(member->is_string() || member->is_null()))
        return base::refused(protocol::codes::BadParams, "\"projects_dir\" is a folder, or null for the default");
    std::optional<std::filesystem::path> folder;
    if (member->is_string())
        folder = utf8_to_path(member->get<std::string>());
    ZEPH_TRY(auto choice, service.projects_folder->choose(folder));
    result = projects_folder_json(choice);
    return std::nullopt;
}

}  // namespace zephrakon::service
