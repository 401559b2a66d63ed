/*
 * Builds the status strip's record from the project list and two optional replies.
 * read_servers_reply counts the project states, lets read_web_front fill in the nginx fields when
 * the web reply is an object, and takes the memory text from memory_line, which can also be called
 * by itself.
 */
#include "window/projects/server_status.h"

#include <algorithm>

#include "client/web_front_status.h"
#include "window/projects/size_texts.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

namespace {

// The nginx line says the https port only while nginx listens there: it serves TLS.
void read_web_front(const client::WebFrontStatus& web, bool any_on, UiLanguage language, ServerStatus& status)
{
    if (web.has_nginx && web.running && web.http_port && web.https_port) {
        const std::string http = std::to_string(*web.http_port);
        // Without TLS the line names just the http port, though both ports are still stored below.
        status.nginx_line = web.tls
            ? ui_text_format(language, UiTextId::nginx_ports, {http, std::to_string(*web.https_port)})
            : ui_text_format(language, UiTextId::nginx_port, {http});
        status.http_port = *web.http_port;
        status.https_port = *web.https_port;
        status.tls = web.tls;
    } else if (web.has_nginx && !web.running && any_on) {
        status.nginx_line = ui_text(language, UiTextId::nginx_isnt_running);
    }
    // Adding 59 before dividing rounds up: 90 seconds give 149 / 60 = 2 minutes. A reported 0
    // becomes 1, since 0 is the default for no idle time.
    if (web.idle_after_s)
        status.idle_minutes = std::max<std::uint64_t>(1, (*web.idle_after_s + 59) / 60);
}

}  // namespace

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
        // any_on follows the on flag and not the state, so a project that is on but not running
        // still brings up the line about a stopped nginx.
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

}  // namespace zephrakon::window
