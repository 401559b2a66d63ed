#include "window/wizard/project_changes.h"

#include <algorithm>

#include "client/project_entries.h"
#include "core/cleanup/clean_paths.h"
#include "window/projects/remove_question.h"
#include "window/shell/ui_text.h"
#include "window/wizard/rename_question.h"

namespace zephrakon::window {

namespace {

std::string reason_or_no_answer(const std::string& error)
{
    return error.empty() ? std::string("no answer") : error;
}

bool same_folder(const std::string& a, const std::string& b)
{
    return !a.empty() && !b.empty() && core::clean_compare_key(a) == core::clean_compare_key(b);
}

FolderOutcome outcome_of(TrashStatus status)
{
    switch (status) {
    case TrashStatus::moved:
        return FolderOutcome::in_trash;
    case TrashStatus::gone:
        return FolderOutcome::gone;
    case TrashStatus::failed:
        break;
    }
    return FolderOutcome::stayed_reason;
}

}  // namespace

ProjectChanges::ProjectChanges(ProjectChangeHooks hooks, UiLanguage language,
                               std::optional<std::filesystem::path> data_folder)
    : hooks_(std::move(hooks))
    , language_(language)
    , data_folder_(std::move(data_folder))
{
}

const ProjectInfo* ProjectChanges::changeable(const std::string& name) const
{
    const Snapshot& snapshot = hooks_.snapshot();
    if (snapshot.state != ConnectionState::connected || question_open_ || quit_waiting_ || busy(name) ||
        !pending_check_.empty())
        return nullptr;
    const auto found = std::find_if(snapshot.projects.begin(), snapshot.projects.end(),
                                    [&](const ProjectInfo& project) { return project.name == name; });
    return found == snapshot.projects.end() ? nullptr : &*found;
}

TrashGuard ProjectChanges::protected_folders(const std::string& name) const
{
    const Snapshot& snapshot = hooks_.snapshot();
    TrashGuard guard = known_user_guard();
    for (const std::string& folder : {snapshot.projects_dir, snapshot.shared.dir})
        if (!folder.empty())
            guard.must_not_contain.emplace_back(folder);
    if (data_folder_)
        guard.data_folders.push_back(*data_folder_);
    for (const auto& project : snapshot.projects)
        if (project.name != name && !project.path.empty())
            guard.project_folders.emplace_back(project.path);
    return guard;
}

TrashTexts ProjectChanges::trash_texts() const
{
    return {std::string(ui_text(language_, UiTextId::folder_not_moved_to_trash)),
            std::string(ui_text(language_, UiTextId::isnt_there_any_more)),
            std::string(ui_text(language_, UiTextId::drive_has_no_trash))};
}

void ProjectChanges::begin_remove(const std::string& name)
{
    const ProjectInfo* project = changeable(name);
    if (project == nullptr)
        return;
    if (project->path.empty()) {
        confirm_remove(name, {}, FolderVerdict::nothing);
        return;
    }
    pending_check_ = name;
    trash_.start(name, project->path, protected_folders(name));
}

void ProjectChanges::on_trash_message()
{
    for (const TrashMoveResult& move : trash_.take_finished()) {
        const NoticeText notice =
            removed_text(move.name, move.tag == 1, outcome_of(move.status), move.message, language_);
        hooks_.notice(notice.text, notice.error);
    }
    quit_when_settled();
    for (const TrashCheckResult& check : trash_.take_results()) {
        if (check.name != pending_check_)
            continue;
        pending_check_.clear();
        confirm_remove(check.name, check.folder, check.verdict);
    }
}

void ProjectChanges::confirm_remove(const std::string& name, const std::string& folder, FolderVerdict verdict)
{
    const ProjectInfo* project = changeable(name);
    if (project == nullptr)
        return;
    if (project->path != folder)
        verdict = FolderVerdict::nothing;
    const std::string path = project->path;
    const window::RemoveQuestion question = remove_question(*project, language_, verdict);
    question_open_ = true;
    hooks_.repaint();
    bool drop_database = false;
    bool move_folder = false;
    const bool remove = hooks_.ask_remove(question, drop_database, move_folder);
    question_open_ = false;
    // The answer is carried out even when a quit was asked meanwhile; the quit follows its reply.
    if (remove && hooks_.snapshot().state == ConnectionState::connected) {
        pending_removals_[name] = {drop_database, move_folder && verdict == FolderVerdict::move_to_trash, path};
        if (RequestId id = hooks_.send(client::requests::project_remove(name, drop_database)); id != 0)
            asked_[id] = {false, name};
    }
    quit_when_settled();
    hooks_.repaint();
}

void ProjectChanges::ask_rename(const std::string& name)
{
    const ProjectInfo* found = changeable(name);
    if (found == nullptr)
        return;
    const ProjectInfo project = *found;
    const std::vector<ProjectInfo> projects = hooks_.snapshot().projects;
    const ServerStatus servers = hooks_.snapshot().servers;
    const UiLanguage language = language_;
    const window::RenameCheck check = [=](const std::string& typed) {
        return rename_question(project, typed, projects, servers, language);
    };
    question_open_ = true;
    hooks_.repaint();
    std::string new_name;
    bool rename_folder = false;
    const bool renamed = hooks_.ask_rename(name, check, new_name, rename_folder);
    question_open_ = false;
    if (renamed && hooks_.snapshot().state == ConnectionState::connected) {
        pending_renames_.insert(name);
        if (RequestId id = hooks_.send(client::requests::project_rename(name, new_name, rename_folder)); id != 0)
            asked_[id] = {true, name};
    }
    quit_when_settled();
    hooks_.repaint();
}

std::vector<std::pair<std::string, std::string>> ProjectChanges::apply(Snapshot& snapshot)
{
    std::vector<std::pair<std::string, std::string>> renamed;
    auto& results = snapshot.method_results;
    for (auto entry = results.begin(); entry != results.end();) {
        auto asked = asked_.find(entry->request);
        if (asked == asked_.end()) {
            ++entry;
            continue;
        }
        const Asked what = std::move(asked->second);
        asked_.erase(asked);
        if (what.rename)
            take_rename_reply(*entry, what.name, renamed);
        else
            take_remove_reply(*entry, what.name);
        entry = results.erase(entry);
    }
    lay_over(snapshot);
    quit_when_settled();
    return renamed;
}

void ProjectChanges::take_remove_reply(const MethodResult& reply, const std::string& name)
{
    PendingRemoval removal;
    if (const auto found = pending_removals_.find(name); found != pending_removals_.end()) {
        removal = found->second;
        pending_removals_.erase(found);
    }
    if (!reply.error.empty() || !reply.result) {
        hooks_.notice(
            ui_text_format(language_, UiTextId::project_couldnt_remove, {name, reason_or_no_answer(reply.error)}),
            true);
        return;
    }
    const bool dropped = client::read_database_dropped(*reply.result);
    removed_names_.insert(name);
    const bool move =
        removal.move_folder && same_folder(removal.folder, client::read_project_entry(*reply.result).path);
    if (move) {
        trash_.start_remove(name, dropped ? 1 : 0, removal.folder, protected_folders(name), trash_texts());
    } else {
        const NoticeText notice = removal.move_folder
            ? removed_text(name, dropped, FolderOutcome::stayed_reason,
                           ui_text(language_, UiTextId::folder_not_moved_to_trash), language_)
            : removed_text(name, dropped, FolderOutcome::not_moved, {}, language_);
        hooks_.notice(notice.text, notice.error);
    }
    hooks_.refresh();
}

void ProjectChanges::take_rename_reply(const MethodResult& reply, const std::string& old_name,
                                       std::vector<std::pair<std::string, std::string>>& renamed)
{
    pending_renames_.erase(old_name);
    const client::RenamedProject read =
        reply.result ? client::read_renamed_project(*reply.result) : client::RenamedProject{};
    const std::string& new_name = read.entry.name;
    if (!reply.error.empty() || new_name.empty()) {
        hooks_.notice(ui_text_format(language_, UiTextId::couldnt_rename, {old_name, reason_or_no_answer(reply.error)}),
                      true);
        return;
    }
    const std::string& path = read.entry.path;
    const bool folder_moved = core::clean_compare_key(read.old_path) != core::clean_compare_key(path);
    rename_records_[old_name] = {new_name, path};
    renamed.emplace_back(old_name, new_name);
    hooks_.notice(renamed_text(old_name, new_name, folder_moved, language_), false);
    hooks_.refresh();
}

void ProjectChanges::lay_over(Snapshot& snapshot)
{
    auto& projects = snapshot.projects;
    const auto listed = [&](const std::string& name) {
        return std::any_of(projects.begin(), projects.end(), [&](const ProjectInfo& p) { return p.name == name; });
    };
    for (auto record = rename_records_.begin(); record != rename_records_.end();) {
        if (projects.empty() || listed(record->second.new_name) || !listed(record->first)) {
            record = rename_records_.erase(record);
            continue;
        }
        for (auto& project : projects) {
            if (project.name != record->first)
                continue;
            const std::string old_host = "//" + record->first + ".";
            if (const auto at = project.address.find(old_host); at != std::string::npos)
                project.address.replace(at, old_host.size(), "//" + record->second.new_name + ".");
            project.name = record->second.new_name;
            if (!record->second.path.empty())
                project.path = record->second.path;
        }
        ++record;
    }
    std::erase_if(removed_names_, [&](const std::string& name) { return !listed(name); });
    std::erase_if(projects, [&](const ProjectInfo& project) { return removed_names_.contains(project.name); });
}

bool ProjectChanges::busy(const std::string& name) const
{
    return pending_removals_.contains(name) || removed_names_.contains(name) || pending_renames_.contains(name);
}

bool ProjectChanges::quit_may_go_now()
{
    if (!question_open_ && pending_removals_.empty() && pending_renames_.empty() && !trash_.busy())
        return true;
    if (trash_.busy())
        hooks_.notice(std::string(ui_text(language_, UiTextId::zephrakon_quits_once_folder_has)), false);
    quit_waiting_ = true;
    return false;
}

void ProjectChanges::quit_when_settled()
{
    if (!quit_waiting_ || question_open_ || !pending_removals_.empty() || !pending_renames_.empty() || trash_.busy())
        return;
    quit_waiting_ = false;
    hooks_.quit();
}

}  // namespace zephrakon::window
