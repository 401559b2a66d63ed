/*
 * Turns service replies in JSON into records and short texts for display. The client readers pull
 * typed fields out of the JSON; the functions here then drop unusable entries, fill in defaults,
 * sort and format. version_newer gives the runtime lists their order, and tenths_text the
 * one-decimal form shared by sizes and request durations. Nothing is kept between calls, so
 * replies can be read in whatever order they arrive.
 */
#include "window/projects/reply_records.h"

#include <algorithm>
#include <ctime>

#include "client/download_job.h"
#include "client/env_lines.h"
#include "client/job_state.h"
#include "client/request_log.h"
#include "client/runtime_offers.h"
#include "client/shared_sites.h"
#include "client/web_front_status.h"
#include "core/numbers/progress_percent.h"
#include "window/shell/runtime_display_name.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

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
    // Length can decide because digits_at has removed leading zeros: "10" beats "9" by length, and
    // "12" beats "10" by text order. With zeros kept, "009" would beat "10".
    return a.size() != b.size() ? a.size() > b.size() : a > b;
}

std::string tenths_text(std::uint64_t tenths, std::string_view unit)
{
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + std::string(unit);
}

}  // namespace

// Walks both texts in step and lets the first unequal digit run decide. For "8.3.10" against
// "8.3.9" the parts 8 and 3 match, then "10" beats "9", so the result is true. Equal versions give
// false, as std::stable_sort requires of its comparison.
bool version_newer(std::string_view a, std::string_view b)
{
    std::size_t at_a = 0;
    std::size_t at_b = 0;
    while (at_a < a.size() || at_b < b.size()) {
        auto part_a = digits_at(a, at_a);
        auto part_b = digits_at(b, at_b);
        if (part_a != part_b)
            return digits_greater(part_a, part_b);
        // Steps over one character in both, whatever it is. A text that has ended yields empty
        // parts, which count as zero: "8.3" ties with "8.3.0" and is not newer than "8.3.1".
        if (at_a < a.size())
            ++at_a;
        if (at_b < b.size())
            ++at_b;
    }
    return false;
}

// Counts in tenths of a unit with integers: bytes times ten, plus half the divisor to round half
// up, then a shift as the division. 1536 bytes give (15360 + 512) >> 10 = 15, shown as "1.5 KB".
std::string memory_text(std::uint64_t bytes)
{
    if (bytes < 1048576)
        return tenths_text((bytes * 10 + 512) >> 10, " KB");
    return tenths_text((bytes * 10 + 524288) >> 20, " MB");
}

// Splits bytes into whole GiB and a remainder before multiplying by ten, so the products stay
// within 64 bits at any size. 1610612736 bytes give 10 tenths from the whole part and 5 from the
// rest, shown as "1.5 GB".
std::string disk_size_text(std::uint64_t bytes)
{
    constexpr std::uint64_t Gibibyte = 1073741824;
    if (bytes < Gibibyte)
        return memory_text(bytes);
    // Tenths of a GiB rounded half up; whole numbers when the tenth is 0 or from 10 GB up.
    auto tenths = bytes / Gibibyte * 10 + (bytes % Gibibyte * 10 + Gibibyte / 2) / Gibibyte;
    if (tenths < 100 && tenths % 10 != 0)
        return tenths_text(tenths, " GB");
    return std::to_string((tenths + 5) / 10) + " GB";
}

namespace {

// The nginx line says the https port only while nginx listens there: it serves TLS.
void read_web_front(const client::WebFrontStatus& web, bool any_on, UiLanguage language, ServerStatus& status)
{
    // A running nginx with either port missing leaves the line empty and both ports at 0, since
    // the branch below needs nginx to be stopped.
    if (web.has_nginx && web.running && web.http_port && web.https_port) {
        const std::string http = std::to_string(*web.http_port);
        status.nginx_line = web.tls
            ? ui_text_format(language, UiTextId::nginx_ports, {http, std::to_string(*web.https_port)})
            : ui_text_format(language, UiTextId::nginx_port, {http});
        status.http_port = *web.http_port;
        status.https_port = *web.https_port;
        status.tls = web.tls;
    } else if (web.has_nginx && !web.running && any_on) {
        status.nginx_line = ui_text(language, UiTextId::nginx_isnt_running);
    }
    // Seconds round up to whole minutes, so 61 becomes 2. The floor of 1 keeps a reported 0 apart
    // from the default 0, which stays when the reply has no idle time.
    if (web.idle_after_s)
        status.idle_minutes = std::max<std::uint64_t>(1, (*web.idle_after_s + 59) / 60);
}

}  // namespace

// Goes through the projects first, since read_web_front needs any_on to decide whether a stopped
// nginx gets a line. Either reply pointer may be null; the summary still comes from the projects.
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
    if (web_status_result != nullptr && web_status_result->is_object())
        read_web_front(client::read_web_front_status(*web_status_result), any_on, language, status);
    status.memory_line = memory_line(status_result, language);
    return status;
}

std::string memory_line(const nlohmann::json* status_result, UiLanguage language)
{
    if (status_result == nullptr)
        return std::string();
    auto memory = client::read_memory_bytes(*status_result);
    return memory ? ui_text_format(language, UiTextId::service_memory, {memory_text(*memory)}) : std::string();
}

namespace {

// Groups the builds by name, then sorts each group. Builds without a name or version are left out,
// so a listed runtime has at least one version. The stable sort keeps the reply's order for
// versions that tie; duplicates stay.
RuntimeInfo runtime_versions(const std::vector<client::RuntimeBuild>& builds, bool plain_builds_only)
{
    RuntimeInfo runtimes;
    for (const client::RuntimeBuild& build : builds) {
        if (plain_builds_only && !build.variant.empty() && build.variant != "nts")
            continue;
        if (!build.name.empty() && !build.version.empty())
            runtimes[build.name].push_back(build.version);
    }
    for (auto& [name, versions] : runtimes)
        std::stable_sort(versions.begin(), versions.end(),
                         [](const std::string& a, const std::string& b) { return version_newer(a, b); });
    return runtimes;
}

}  // namespace

RuntimeInfo read_installed_runtimes(const nlohmann::json& result)
{
    return runtime_versions(client::read_runtime_offers(result).installed, false);
}

RuntimeInfo read_offered_runtimes(const nlohmann::json& result)
{
    return runtime_versions(client::read_runtime_offers(result).available, true);
}

std::string two_digits(int number)
{
    // Without the clamp, a number outside 0..99 would give characters that aren't digits. 7 gives
    // "07" and 120 gives "99".
    number = std::clamp(number, 0, 99);
    return std::string(1, static_cast<char>('0' + number / 10)) + static_cast<char>('0' + number % 10);
}

std::vector<LogEntry> read_request_log(const nlohmann::json& result, const ToLocalTime& to_local_time)
{
    std::vector<LogEntry> entries;
    for (client::RequestLogEntry& read : client::read_request_log_entries(result)) {
        // The optionals are dereferenced below, so an entry without a time, status or duration is
        // skipped, as is a status of more than three digits.
        if (!read.time_ms || !read.status || !read.duration_ms || *read.status > 999)
            continue;
        LogEntry entry;
        auto local = to_local_time(*read.time_ms);
        entry.time = two_digits(local.hour) + ":" + two_digits(local.minute) + ":" + two_digits(local.second);
        entry.method = std::move(read.method);
        entry.uri = std::move(read.uri);
        entry.status = *read.status;
        const std::uint64_t ms = *read.duration_ms;
        // From 1000 ms up the value turns to tenths of a second, rounded half up: 1250 gives (1250
        // + 50) / 100 = 13, shown as "1.3 s".
        entry.duration = ms < 1000 ? std::to_string(ms) + " ms" : tenths_text((ms + 50) / 100, " s");
        entries.push_back(std::move(entry));
    }
    return entries;
}

LocalTime local_time_of_day(std::uint64_t milliseconds)
{
    auto seconds = static_cast<std::time_t>(milliseconds / 1000);
    std::tm parts{};
    // A time that can't be converted gives 00:00:00.
    if (localtime_r(&seconds, &parts) == nullptr)
        return {};
    return {parts.tm_hour, parts.tm_min, parts.tm_sec};
}

SharedSitesInfo read_shared_reply(const nlohmann::json& result)
{
    client::SharedSettings read = client::read_shared_settings(result);
    SharedSitesInfo shared;
    shared.loaded = true;
    shared.on = read.on;
    shared.dir = read.dir.value_or("");
    shared.php = read.php.value_or("");
    shared.web = read.web == "nginx" ? "nginx" : "apache";
    shared.database = read.database.value_or("");
    shared.address = std::move(read.address);
    shared.run = std::move(read.run);
    shared.state = std::move(read.state);
    // value_or returns a copy here, so the names are moved out of that copy and not out of
    // read.missing. Empty names are dropped and the order stays.
    for (std::string& missing : read.missing.value_or(std::vector<std::string>()))
        if (!missing.empty())
            shared.missing.push_back(std::move(missing));
    shared.problem = read.problem.value_or("");
    return shared;
}

std::string read_env_lines(const nlohmann::json& result)
{
    // The client:: qualifier matters: without it the name would find this same function and call
    // it again.
    return client::read_env_lines(result);
}

std::optional<DownloadJob> read_jobs_reply(const nlohmann::json& job)
{
    client::DownloadJobReply read = client::read_download_job(job);
    if (!read.id || read.name.empty())
        return std::nullopt;
    // The values follow the member order of DownloadJob. A missing received or total becomes 0.
    return DownloadJob{*read.id,
                       std::move(read.name),
                       read.version.empty() ? std::move(read.requested) : std::move(read.version),
                       std::move(read.state_word),
                       read.received.value_or(0),
                       read.total.value_or(0)};
}

std::string download_progress_text(const nlohmann::json& job, UiLanguage language)
{
    const client::DownloadJobReply read = client::read_download_job(job);
    if (read.state == client::JobState::none || read.state == client::JobState::done ||
        read.state == client::JobState::failed || read.state == client::JobState::cancelled)
        return {};
    auto label = runtime_display_name(read.name);
    if (!read.version.empty())
        label += " " + read.version;
    // Whatever state is left besides downloading reads as installing, so a state added to JobState
    // would show this text until it is handled here.
    if (read.state != client::JobState::downloading)
        return ui_text_format(language, UiTextId::main_installing, {label});
    std::string percent;
    // A missing or zero total leaves percent empty, and the text is then formatted without a
    // figure.
    if (read.received && read.total && *read.total != 0)
        percent = std::to_string(core::progress_percent(*read.received, *read.total)) + "%";
    return ui_text_format(language, UiTextId::main_downloading, {label, percent});
}

}  // namespace zephrakon::window
