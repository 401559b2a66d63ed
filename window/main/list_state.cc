#include "window/main/list_state.h"

#include <algorithm>

#include "core/encodings/text_direction.h"
#include "window/projects/missing_runtimes.h"
#include "window/projects/project_rules.h"
#include "window/shell/runtime_display_name.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using window::ConnectionState;
using window::UiTextId;

Banner connection_banner(const window::Snapshot& snapshot, window::UiLanguage language)
{
    auto text = [language](UiTextId id) { return std::string(window::ui_text(language, id)); };
    switch (snapshot.state) {
    case ConnectionState::connecting:
        return {text(UiTextId::connecting_zephrakon), false, false};
    case ConnectionState::starting:
        return {text(UiTextId::starting_zephrakon), false, false};
    case ConnectionState::not_running:
        return {text(UiTextId::zephrakon_isnt_running_click_here), true, true};
    case ConnectionState::start_failed:
        return {window::ui_text_format(language, UiTextId::zephrakon_didnt_start, {snapshot.message}), true, true};
    case ConnectionState::not_answering:
        return {text(UiTextId::zephrakon_stopped_answering_trying_again), false, false};
    case ConnectionState::stopping:
        return {text(UiTextId::stopping_zephrakon), false, false};
    default:
        if (snapshot.message.empty())
            return {};
        return {window::is_rtl(language) ? core::force_ltr(snapshot.message) : snapshot.message, true, false};
    }
}

bool service_ready(const window::Snapshot& snapshot)
{
    return snapshot.projects_ok &&
        (snapshot.state == ConnectionState::connected || snapshot.state == ConnectionState::not_answering ||
         snapshot.state == ConnectionState::stopping);
}

namespace {

// The value waiting for its reply, else the project's own.
bool shown_value(const std::map<std::string, bool>& pending, const std::string& name, bool own)
{
    auto found = pending.find(name);
    return found == pending.end() ? own : found->second;
}

}  // namespace

bool ListMarks::shown_on_state(const window::ProjectInfo& project) const
{
    return shown_value(pending_on_, project.name, project.on);
}

bool ListMarks::toggle(const window::ProjectInfo& project)
{
    return flip(pending_on_, project.name, project.on);
}

bool ListMarks::shown_keep_running(const window::ProjectInfo& project) const
{
    return shown_value(pending_keep_, project.name, project.keep_running);
}

bool ListMarks::toggle_keep_running(const window::ProjectInfo& project)
{
    return flip(pending_keep_, project.name, project.keep_running);
}

bool ListMarks::flip(std::map<std::string, bool>& pending, const std::string& name, bool own)
{
    bool value = !shown_value(pending, name, own);
    pending[name] = value;
    return value;
}

bool ListMarks::start_download(const std::string& name)
{
    return downloading_.insert(name).second;
}

void ListMarks::sent(RequestId id, MarkKind kind, const std::string& name)
{
    in_flight_.insert_or_assign(id, Waiting{kind, name});
}

void ListMarks::apply_done(const std::vector<RequestId>& done)
{
    for (RequestId id : done) {
        auto found = in_flight_.find(id);
        if (found == in_flight_.end())
            continue;
        const Waiting waiting = std::move(found->second);
        in_flight_.erase(found);
        const bool more = std::any_of(in_flight_.begin(), in_flight_.end(), [&](const auto& other) {
            return other.second.kind == waiting.kind && other.second.name == waiting.name;
        });
        if (more)
            continue;
        switch (waiting.kind) {
        case MarkKind::on:
            pending_on_.erase(waiting.name);
            break;
        case MarkKind::keep_running:
            pending_keep_.erase(waiting.name);
            break;
        case MarkKind::download:
            downloading_.erase(waiting.name);
            break;
        }
    }
}

void ListMarks::rename(const std::string& old_name, const std::string& new_name)
{
    for (auto* pending : {&pending_on_, &pending_keep_}) {
        if (auto node = pending->extract(old_name))
            pending->insert_or_assign(new_name, node.mapped());
    }
    for (auto& [id, waiting] : in_flight_)
        if (waiting.kind != MarkKind::download && waiting.name == old_name)
            waiting.name = new_name;
}

RowBadge project_badge(const window::Snapshot& snapshot, const ListMarks& marks, const window::ProjectInfo& project,
                       window::UiLanguage language)
{
    auto progress = snapshot.download_texts.find(project.name);
    if (progress != snapshot.download_texts.end() && !progress->second.empty())
        return {progress->second, BadgeKind::progress};
    auto missing = window::missing_runtimes(project, snapshot.installed_runtimes);
    if (marks.downloading(project.name)) {
        std::string label;
        if (!missing.empty()) {
            label = window::runtime_display_name(missing.front().name);
            if (!missing.front().version.empty())
                label += " " + missing.front().version;
        }
        return {window::ui_text_format(language, UiTextId::main_installing, {label}), BadgeKind::progress};
    }
    if (project.state == window::ProjectState::needs_download && snapshot.state == ConnectionState::connected &&
        snapshot.installed_runtimes_loaded && !missing.empty())
        return {window::download_button_text(missing, language), BadgeKind::download};
    return {std::string(window::ui_text(language, window::state_label_id(project.state))), BadgeKind::state};
}

}  // namespace zephrakon::window
