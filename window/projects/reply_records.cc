#include "window/projects/reply_records.h"

#include <algorithm>
#include <ctime>

#include "client/job_state.h"
#include "core/encodings/json_members.h"
#include "core/numbers/progress_percent.h"
#include "core/protocol/keys.h"
#include "window/shell/runtime_display_name.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

namespace keys = core::protocol::keys;

using core::bool_member;
using core::text_or_empty;
using core::uint64_member;

namespace {

// The run of digits at `at` without its leading zeros (empty for none or zero), `at` moved past it.
// Kept as text so that a run of any length compares by its value.
std::string_view digits_at(std::string_view text, std::size_t& at)
{
    while (at < text.size() && text[at] == '0')
        ++at;
    const std::size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        ++at;
    return text.substr(start, at - start);
}

// Whether digit run a is the larger number: the longer run, or the later one of the same length.
bool digits_greater(std::string_view a, std::string_view b)
{
    return a.size() != b.size() ? a.size() > b.size() : a > b;
}

std::string tenths_text(std::uint64_t tenths, std::string_view unit)
{
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + std::string(unit);
}

}  // namespace

bool version_newer(std::string_view a, std::string_view b)
{
    std::size_t at_a = 0;
    std::size_t at_b = 0;
    while (at_a < a.size() || at_b < b.size()) {
        auto part_a = digits_at(a, at_a);
        auto part_b = digits_at(b, at_b);
        if (part_a != part_b)
            return digits_greater(part_a, part_b);
        if (at_a < a.size())
            ++at_a;
        if (at_b < b.size())
            ++at_b;
    }
    return false;
}

std::string memory_text(std::uint64_t bytes)
{
    if (bytes < 1048576)
        return tenths_text((bytes * 10 + 512) >> 10, " KB");
    return tenths_text((bytes * 10 + 524288) >> 20, " MB");
}

std::string disk_size_text(std::uint64_t bytes)
{
    constexpr std::uint64_t kGibibyte = 1073741824;
    if (bytes < kGibibyte)
        return memory_text(bytes);
    // Tenths of a GiB rounded half up; whole numbers when the tenth is 0 or from 10 GB up.
    auto tenths = bytes / kGibibyte * 10 + (bytes % kGibibyte * 10 + kGibibyte / 2) / kGibibyte;
    if (tenths < 100 && tenths % 10 != 0)
        return tenths_text(tenths, " GB");
    return std::to_string((tenths + 5) / 10) + " GB";
}

ServerStatus read_servers_reply(const std::vector<ProjectInfo>& projects, const nlohmann::json* status_result,
                                const nlohmann::json* web_status_result, UiLanguage language)
{
    ServerStatus status;
    std::uint64_t running = 0;
    std::uint64_t sleeping = 0;
    bool any_on = false;
    for (const auto& project : projects) {
        if (project.state == ProjectState::running || project.state == ProjectState::starting)
            ++running;
        else if (project.state == ProjectState::sleeping)
            ++sleeping;
        any_on = any_on || project.on;
    }
    status.any_running = running > 0;
    status.summary =
        ui_text_format(language, UiTextId::running_sleeping, {std::to_string(running), std::to_string(sleeping)});
    if (web_status_result != nullptr && web_status_result->is_object()) {
        if (const auto* nginx = core::object_member(*web_status_result, keys::Nginx)) {
            auto http = uint64_member(*nginx, keys::HttpPort);
            auto https = uint64_member(*nginx, keys::HttpsPort);
            if (bool_member(*nginx, keys::Running).value_or(false)) {
                if (http && https) {
                    status.nginx_line = ui_text_format(language, UiTextId::nginx_ports,
                                                       {std::to_string(*http), std::to_string(*https)});
                    status.http_port = *http;
                    status.https_port = *https;
                    status.tls = bool_member(*nginx, keys::Tls).value_or(false);
                }
            } else if (any_on) {
                status.nginx_line = ui_text(language, UiTextId::nginx_isnt_running);
            }
        }
        if (auto idle = uint64_member(*web_status_result, keys::IdleAfterS))
            status.idle_minutes = std::max<std::uint64_t>(1, (*idle + 59) / 60);
    }
    status.memory_line = memory_line(status_result, language);
    return status;
}

std::string memory_line(const nlohmann::json* status_result, UiLanguage language)
{
    if (status_result == nullptr)
        return std::string();
    auto memory = uint64_member(*status_result, keys::MemoryBytes);
    return memory ? ui_text_format(language, UiTextId::service_memory, {memory_text(*memory)}) : std::string();
}

RuntimeInfo read_installed_runtimes(const nlohmann::json& result)
{
    RuntimeInfo runtimes;
    const auto* installed = core::array_member(result, keys::Installed);
    if (installed == nullptr)
        return runtimes;
    for (const auto& element : *installed) {
        auto name = text_or_empty(element, keys::Name);
        auto version = text_or_empty(element, keys::Version);
        if (!name.empty() && !version.empty())
            runtimes[name].push_back(version);
    }
    for (auto& [name, versions] : runtimes)
        std::stable_sort(versions.begin(), versions.end(),
                         [](const std::string& a, const std::string& b) { return version_newer(a, b); });
    return runtimes;
}

std::string two_digits(int number)
{
    number = std::clamp(number, 0, 99);
    return std::string(1, static_cast<char>('0' + number / 10)) + static_cast<char>('0' + number % 10);
}

std::vector<LogEntry> read_request_log(const nlohmann::json& result, const ToLocalTime& to_local_time)
{
    std::vector<LogEntry> entries;
    const auto* list = core::array_member(result, keys::Entries);
    if (list == nullptr)
        return entries;
    for (const auto& element : *list) {
        auto time = uint64_member(element, keys::T);
        auto status = uint64_member(element, keys::Status);
        auto ms = uint64_member(element, keys::Ms);
        if (!time || !status || !ms || *status > 999)
            continue;
        LogEntry entry;
        auto local = to_local_time(*time);
        entry.time = two_digits(local.hour) + ":" + two_digits(local.minute) + ":" + two_digits(local.second);
        entry.method = text_or_empty(element, keys::Method);
        entry.uri = text_or_empty(element, keys::Uri);
        entry.status = *status;
        if (*ms < 1000)
            entry.duration = std::to_string(*ms) + " ms";
        else
            entry.duration = tenths_text((*ms + 50) / 100, " s");
        entries.push_back(std::move(entry));
    }
    return entries;
}

LocalTime local_time_of_day(std::uint64_t milliseconds)
{
    auto seconds = static_cast<std::time_t>(milliseconds / 1000);
    std::tm parts{};
    if (localtime_r(&seconds, &parts) == nullptr)
        return {};
    return {parts.tm_hour, parts.tm_min, parts.tm_sec};
}

SharedSitesInfo read_shared_reply(const nlohmann::json& result)
{
    SharedSitesInfo shared;
    shared.loaded = true;
    shared.on = bool_member(result, keys::On).value_or(false);
    shared.dir = text_or_empty(result, keys::Dir);
    shared.php = text_or_empty(result, keys::Php);
    shared.web = text_or_empty(result, keys::Web) == "nginx" ? "nginx" : "apache";
    shared.database = text_or_empty(result, keys::Database);
    if (const auto* status = core::object_member(result, keys::Status)) {
        shared.address = text_or_empty(*status, keys::Address);
        shared.run = text_or_empty(*status, keys::Run);
        shared.state = text_or_empty(*status, keys::State);
        shared.missing = json_text_list(*status, keys::Missing);
        shared.problem = text_or_empty(*status, keys::Problem);
    }
    return shared;
}

std::string read_env_lines(const nlohmann::json& result)
{
    std::string lines;
    const auto* env = core::array_member(result, keys::Env);
    if (env == nullptr)
        return lines;
    auto is_pair = [](const nlohmann::json& element) {
        return element.is_array() && element.size() == 2 && element[0].is_string() && element[1].is_string();
    };
    std::size_t room = 0;
    for (const auto& element : *env) {
        if (is_pair(element))
            room +=
                element[0].get_ref<const std::string&>().size() + element[1].get_ref<const std::string&>().size() + 3;
    }
    lines.reserve(room);
    for (const auto& element : *env) {
        if (!is_pair(element))
            continue;
        lines += element[0].get_ref<const std::string&>();
        lines += '=';
        lines += element[1].get_ref<const std::string&>();
        lines += "\r\n";
    }
    return lines;
}

std::optional<DownloadJob> read_jobs_reply(const nlohmann::json& job)
{
    const auto id = core::int64_member_wrapped(job, keys::Id);
    if (!id)
        return std::nullopt;
    DownloadJob read;
    read.id = *id;
    read.name = text_or_empty(job, keys::Name);
    if (read.name.empty())
        return std::nullopt;
    read.version = text_or_empty(job, keys::Version);
    if (read.version.empty())
        read.version = text_or_empty(job, keys::Requested);
    read.state = text_or_empty(job, keys::State);
    read.received = uint64_member(job, keys::Received).value_or(0);
    read.total = uint64_member(job, keys::Total).value_or(0);
    return read;
}

std::string download_progress_text(const nlohmann::json& job, UiLanguage language)
{
    const client::JobState state = client::read_job_state(job);
    if (state == client::JobState::none || state == client::JobState::done || state == client::JobState::failed ||
        state == client::JobState::cancelled)
        return {};
    auto label = runtime_display_name(text_or_empty(job, keys::Name));
    auto version = text_or_empty(job, keys::Version);
    if (!version.empty())
        label += " " + version;
    if (state != client::JobState::downloading)
        return ui_text_format(language, UiTextId::main_installing, {label});
    std::string percent;
    auto received = uint64_member(job, keys::Received);
    auto total = uint64_member(job, keys::Total);
    if (received && total && *total != 0)
        percent = std::to_string(core::progress_percent(*received, *total)) + "%";
    return ui_text_format(language, UiTextId::main_downloading, {label, percent});
}

}  // namespace zephrakon::window
