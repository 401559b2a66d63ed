#include <nlohmann/json.hpp>

#include "base/encodings/json_members.h"
#include "core/files/file_io.h"
#include "core/protocol/keys.h"
#include "core/runtimes/installed_runtimes.h"
#include "core/settings/data_folder.h"
#include "service/runtimes/accepted_list.h"
#include "service/runtimes/list_sequences.h"
#include "service/runtimes/runtime_install.h"
#include "service/runtimes/runtime_list_check.h"
#include "service/runtimes/runtime_service.h"
#include "service/runtimes/utc_time.h"

// The runtime list: kept in memory, fetched when stale, stored in the state folder, and shown.
namespace zephrakon::service {
using namespace core;

namespace {

using nlohmann::json;
using namespace protocol;

constexpr std::size_t StoredListLimit = 1'048'576;
constexpr std::size_t StoredSignatureLimit = 4096;

// The stored list and its signature as read (each missing when it can't be); the caller holds the
// files lock.
std::pair<std::optional<std::string>, std::optional<std::string>> read_stored_files(const std::filesystem::path& data)
{
    return {read_file_limited(DataFolder(data).manifest(), StoredListLimit),
            read_file_limited(DataFolder(data).manifest_signature(), StoredSignatureLimit)};
}

}  // namespace

base::Result<CachedRuntimeList> RuntimeService::manifest(bool refresh)
{
    {
        std::unique_lock lock(list_mutex_);
        list_ready_.wait(lock, [this] { return !fetching_; });
        const std::int64_t now_seconds = now();
        const auto age = std::chrono::steady_clock::now() -
            (cached_list_ ? cached_list_->fetched_at : std::chrono::steady_clock::time_point{});
        if (cached_list_ && !refresh && age < std::chrono::minutes(options_.cache_minutes) &&
            cached_list_->manifest.expires > now_seconds)
            return *cached_list_;
        if (!transport_)
            return base::failed("downloads aren't available on this platform yet");
        fetching_ = true;
    }

    FreshListRequest request;
    request.addresses = RuntimeListAddresses{options_.list_url, options_.signature_url};
    request.keys = options_.trusted_keys;
    request.now = now();
    request.retry_delay_ms = options_.retry_delay_ms;
    request.sleep = options_.sleep;
    request.cancel = &stop_fetch_;
    // The sequence is recorded before the list counts as accepted: one whose sequence couldn't be
    // saved could be rolled back later, so it is refused.
    base::Result<CachedRuntimeList> fresh = base::failed(std::string());
    if (auto fetch = fetch_fresh_runtime_list(*transport_, request, DataFolder(options_.data_folder).manifest_state());
        !fetch) {
        fresh = std::move(fetch).refusal();
    } else {
        {
            std::lock_guard files(files_mutex_);
            if (write_text_file(DataFolder(options_.data_folder).manifest(), fetch->manifest_bytes))
                (void)write_text_file(DataFolder(options_.data_folder).manifest_signature(), fetch->signature_bytes);
            cached_templates_.reset();
        }
        fresh = CachedRuntimeList{std::move(*fetch->manifest), fetch->key_id, std::move(fetch->warnings),
                                  std::chrono::steady_clock::now()};
    }

    std::lock_guard lock(list_mutex_);
    fetching_ = false;
    if (fresh)
        cached_list_ = *fresh;
    list_ready_.notify_all();
    return fresh;
}

base::Result<Manifest> RuntimeService::fetch_manifest_for_updates()
{
    ZEPH_TRY(auto list, manifest(true));
    return std::move(list.manifest);
}

std::optional<Manifest> RuntimeService::stored_manifest(const std::optional<std::string>& list_text,
                                                        const std::optional<std::string>& signature_text)
{
    if (!list_text || !signature_text)
        return std::nullopt;
    ListTrust trust;
    trust.keys = options_.trusted_keys;
    trust.last_sequences = read_list_sequences(DataFolder(options_.data_folder).manifest_state());
    trust.now = now();
    trust.retry_delay_ms = 0;
    // A stored list is still used after it expired; its signature and sequence are still checked.
    json parsed = json::parse(*list_text, nullptr, false);
    if (const std::string* expires = base::text_member(parsed, keys::Expires)) {
        if (auto when = parse_iso_time(*expires); when && trust.now >= *when)
            trust.now = *when - 1;
    }
    return parse_runtime_list(*list_text, *signature_text, trust).manifest;
}

std::optional<CachedRuntimeList> RuntimeService::stored_list()
{
    std::lock_guard files(files_mutex_);
    const auto [list_text, signature_text] = read_stored_files(options_.data_folder);
    auto stored = stored_manifest(list_text, signature_text);
    if (!stored)
        return std::nullopt;
    return CachedRuntimeList{std::move(*stored), {}, {}, std::chrono::steady_clock::now()};
}

base::Result<std::vector<ProjectTemplate>> RuntimeService::stored_templates()
{
    std::lock_guard files(files_mutex_);
    if (cached_templates_)
        return *cached_templates_;
    const auto [list_text, signature_text] = read_stored_files(options_.data_folder);
    if (auto stored = stored_manifest(list_text, signature_text); stored && !stored->templates.empty()) {
        cached_templates_ = std::move(stored->templates);
        return *cached_templates_;
    }
    std::vector<std::string> ignored;
    auto builtin = parse_templates(nlohmann::ordered_json::parse(options_.builtin_templates, nullptr, false), ignored);
    if (!builtin.empty()) {
        // A stored list that gave none is read again next time; only without one are these kept.
        if (!list_text && !signature_text)
            cached_templates_ = builtin;
        return builtin;
    }
    return base::failed("the project templates couldn't be loaded; connect to the internet and open New project again");
}

base::Result<std::vector<ProjectTemplate>> RuntimeService::templates(bool allow_fetch)
{
    if (allow_fetch) {
        if (auto list = manifest(false); list && !list->manifest.templates.empty())
            return std::move(list->manifest.templates);
    }
    {
        std::lock_guard lock(list_mutex_);
        if (cached_list_ && !cached_list_->manifest.templates.empty())
            return cached_list_->manifest.templates;
    }
    return stored_templates();
}

std::vector<OfferedRuntime> RuntimeService::offered(const CachedRuntimeList& list) const
{
    std::vector<OfferedRuntime> available;
    for (const auto& entry : list.manifest.runtimes) {
        if (entry.platform != options_.platform && entry.platform != "any")
            continue;
        available.push_back(OfferedRuntime{entry.name, entry.version, entry.variant, entry.size, entry.license,
                                           find_installed_runtime(runtimes_folder(), entry)});
    }
    return available;
}

RuntimeListing RuntimeService::list(bool refresh, bool installed_only, bool cached)
{
    RuntimeListing answer;
    answer.platform = options_.platform;
    answer.installed = list_installed_runtimes(runtimes_folder());
    if (installed_only)
        return answer;

    std::optional<CachedRuntimeList> list;
    std::string error;
    if (!cached || refresh) {
        if (auto fetched = manifest(refresh))
            list = std::move(*fetched);
        else
            error = fetched.error();
    } else {
        {
            std::lock_guard lock(list_mutex_);
            list = cached_list_;
        }
        if (!list) {
            list = stored_list();
            if (!list)
                error = "there's no runtime list on this computer yet";
        }
    }
    if (!list) {
        answer.list = base::failed(std::move(error));
        return answer;
    }
    answer.list = RuntimeListSummary{list->manifest.sequence, list->manifest.expires, list->key_id, list->warnings};
    answer.available = offered(*list);
    return answer;
}

}  // namespace zephrakon::service
