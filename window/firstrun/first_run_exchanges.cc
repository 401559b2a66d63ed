// The first-run page's exchanges with the service: the runtime list, the downloads, the
// certificate authority and the projects folder. Requests go out through the host; answers come
// back in the snapshots the window takes over.
#include <algorithm>

#include "core/encodings/base64_hex.h"
#include "window/firstrun/first_run_page.h"
#include "window/firstrun/ports_settings.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {
namespace {

constexpr std::string_view InstallLabel = "_firstrun";
constexpr std::string_view CaLabel = "first-run-ca";
constexpr std::string_view CaStatusLabel = "first-run-ca-status";
constexpr std::string_view ReloadLabel = "first-run-reload";

}  // namespace

void FirstRunPage::request_list()
{
    if (!host_.connected())
        return;
    state_.list_state = RuntimeListState::loading;
    state_.refresh_asked = false;
    state_.list_error.clear();
    host_.load_runtime_list(false);
}

void FirstRunPage::download_and_continue()
{
    if (!host_.connected()) {
        host_.show_notice(std::string(ui_text(host_.language(), UiTextId::zephrakon_stopped_answering_trying_again)),
                          true);
        return;
    }
    state_.requests = runtime_install_list(state_.choices, state_.ticks);
    state_.finished_jobs.clear();
    state_.downloads_started = true;
    state_.scroll = 0;
    state_.focus = {};
    host_.install_runtimes(InstallLabel, state_.requests);
    if (state_.ca_state == CaStepState::none || state_.ca_state == CaStepState::failed) {
        state_.ca_state = CaStepState::creating;
        state_.ca_error.clear();
        state_.ca_request = host_.web_settings(CaLabel);
    }
    host_.repaint();
}

void FirstRunPage::show_ready()
{
    state_.step = 2;
    state_.scroll = 0;
    state_.focus = {};
    if (ca_status_request_due(state_.ca_state, state_.ca_status_asked) && host_.has_worker()) {
        state_.ca_status_asked = true;
        state_.ca_status_request = host_.web_settings(CaStatusLabel);
    }
    host_.repaint();
}

void FirstRunPage::trust_ca()
{
    if (state_.ca_state != CaStepState::adding || host_.modal())
        return;
    std::optional<std::vector<std::uint8_t>> der = core::base64_decode(state_.ca_der);
    if (!der) {
        state_.ca_state = CaStepState::failed;
        state_.ca_error.clear();
        host_.repaint();
        return;
    }
    TrustOutcome outcome = host_.trust_ca(*der);
    if (outcome.trusted) {
        state_.ca_state = CaStepState::trusted;
        state_.ca_browsers = outcome.browsers;
        if (host_.has_worker())
            (void)host_.web_settings(ReloadLabel);
    } else if (outcome.said_no) {
        state_.ca_state = CaStepState::declined;
    } else {
        state_.ca_state = CaStepState::failed;
        state_.ca_error = outcome.error;
    }
    host_.repaint();
}

void FirstRunPage::pick_folder()
{
    if (!host_.connected() || host_.modal() || state_.folders_request != 0)
        return;
    std::string shown = folder_text();
    std::optional<std::string> folder =
        host_.pick_folder(ui_text(host_.language(), UiTextId::choose_where_new_projects_made), shown);
    if (state_.ca_state == CaStepState::adding)
        host_.post_trust();
    if (!folder) {
        host_.show_notice(ui_text_format(host_.language(), UiTextId::main_couldnt_open, {"folder picker"}), true);
        return;
    }
    if (folder->empty() || *folder == shown || !host_.connected())
        return;
    state_.pending_folder = *folder;
    state_.folders_request = host_.change_projects_folder(*folder);
    host_.repaint();
}

void FirstRunPage::apply_results(Snapshot& snapshot)
{
    if (state_.downloads_started) {
        for (const DownloadOutcome& outcome : snapshot.download_results) {
            if (!outcome.name.empty())
                state_.finished_jobs[outcome.name] = {outcome.state, outcome.message};
        }
    }
    apply_runtime_list(snapshot);
    apply_web_results(snapshot);
    apply_folder_result(snapshot);
}

void FirstRunPage::apply_runtime_list(const Snapshot& snapshot)
{
    if (state_.list_state != RuntimeListState::loading)
        return;
    if (!snapshot.runtime_list && snapshot.runtime_list_error.empty())
        return;
    if (state_.refresh_asked && !snapshot.runtime_list_refreshed)
        return;
    const nlohmann::json* result = snapshot.runtime_list ? &*snapshot.runtime_list : nullptr;
    FirstRunRuntimes read =
        read_first_run_runtimes(result, snapshot.runtime_list_error, snapshot.runtime_list_refreshed);
    switch (read.state) {
    case FirstRunRuntimes::State::ready:
        state_.choices = std::move(read.choices);
        state_.ticks = default_runtime_ticks(state_.choices);
        state_.list_state = RuntimeListState::shown;
        state_.refresh_asked = false;
        break;
    case FirstRunRuntimes::State::waiting_for_refresh:
        if (!state_.refresh_asked && host_.has_worker()) {
            state_.refresh_asked = true;
            host_.load_runtime_list(true);
        }
        break;
    case FirstRunRuntimes::State::failed:
        state_.list_state = RuntimeListState::failed;
        state_.list_error = std::move(read.error);
        state_.refresh_asked = false;
        break;
    }
}

void FirstRunPage::apply_web_results(const Snapshot& snapshot)
{
    for (const WebResult& web : snapshot.web_results) {
        if (web.request == 0)
            continue;
        if (web.request == state_.ca_request) {
            state_.ca_request = 0;
            if (state_.ca_state != CaStepState::creating)
                continue;
            PortsSettings read;
            if (!web.error.empty() || !web.result) {
                state_.ca_state = CaStepState::failed;
                state_.ca_error = web.error;
            } else if (!read_ca_reply(read, *web.result)) {
                state_.ca_state = CaStepState::failed;
                state_.ca_error.clear();
            } else if (read.ca.state == CaStatus::State::trusted) {
                state_.ca_state = CaStepState::trusted;
            } else if (!state_.open) {
                state_.ca_state = CaStepState::none;
            } else {
                state_.ca_der = read.ca.der;
                state_.ca_state = CaStepState::adding;
                host_.post_trust();
            }
        } else if (web.request == state_.ca_status_request) {
            state_.ca_status_request = 0;
            if (state_.ca_state != CaStepState::none || !web.error.empty() || !web.result)
                continue;
            std::optional<PortsSettings> read = read_ports_settings(*web.result);
            if (read && read->ca.state == CaStatus::State::trusted)
                state_.ca_state = CaStepState::trusted;
        }
    }
}

void FirstRunPage::apply_folder_result(Snapshot& snapshot)
{
    if (state_.folders_request == 0)
        return;
    auto& results = snapshot.method_results;
    auto found = std::find_if(results.begin(), results.end(),
                              [&](const MethodResult& result) { return result.request == state_.folders_request; });
    if (found == results.end())
        return;
    state_.folders_request = 0;
    if (found->error.empty() && found->result && found->result->is_object()) {
        std::string confirmed = client::read_projects_dir(*found->result);
        state_.projects_folder = confirmed.empty() ? state_.pending_folder : confirmed;
    } else {
        host_.show_notice(ui_text_format(host_.language(), UiTextId::couldnt_change_projects_folder, {found->error}),
                          true);
    }
    state_.pending_folder.clear();
    results.erase(found);
}

}  // namespace zephrakon::window
