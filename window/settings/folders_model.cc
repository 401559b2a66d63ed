#include "window/settings/folders_model.h"

#include "core/encodings/json_members.h"
#include "core/encodings/text_direction.h"
#include "core/protocol/keys.h"
#include "window/projects/reply_records.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

namespace keys = core::protocol::keys;
using nlohmann::json;

namespace {

std::string wrapped(std::string_view text, UiLanguage language)
{
    return is_rtl(language) ? core::force_ltr(text) : std::string(text);
}

}  // namespace

std::optional<FoldersInfo> read_folders_page_reply(const json& result)
{
    if (!result.is_object() || core::text_member(result, keys::DataDir) == nullptr)
        return std::nullopt;
    FoldersInfo info;
    read_folders_reply(info, result);
    return info;
}

void read_folders_reply(FoldersInfo& info, const json& result)
{
    if (!result.is_object())
        return;
    if (result.contains(keys::Custom)) {
        info.projects_dir = core::text_or_empty(result, keys::ProjectsDir);
        info.default_projects_dir = core::text_or_empty(result, keys::DefaultProjectsDir);
        info.custom = core::bool_member(result, keys::Custom).value_or(false);
    }
    if (result.contains(keys::DataDir)) {
        info.data_dir = core::text_or_empty(result, keys::DataDir);
        info.data_bytes = core::uint64_member(result, keys::DataBytes).value_or(0);
        info.data_complete = core::bool_member(result, keys::DataComplete).value_or(true);
    } else if (result.contains(keys::Freed)) {
        auto freed = core::uint64_member(result, keys::Freed).value_or(0);
        info.data_bytes = freed < info.data_bytes ? info.data_bytes - freed : 0;
    }
    info.logs_bytes = core::uint64_member(result, keys::LogsBytes).value_or(info.logs_bytes);
    info.leftovers_bytes = core::uint64_member(result, keys::LeftoversBytes).value_or(info.leftovers_bytes);
    info.installing = core::bool_member(result, keys::Installing).value_or(info.installing);
}

std::vector<FolderProblem> read_folder_problems(const json& result)
{
    std::vector<FolderProblem> problems;
    const auto* items = core::array_member(result, keys::SkippedItems);
    if (items == nullptr)
        return problems;
    for (const auto& item : *items) {
        auto path = core::text_or_empty(item, keys::Path);
        if (path.empty())
            continue;
        problems.push_back({path, core::text_or_empty(item, keys::Why), core::text_or_empty(item, keys::Reason),
                            core::text_or_empty(item, keys::Inside)});
    }
    return problems;
}

std::string clean_result_text(const json& result, UiLanguage language)
{
    auto freed = result.is_object() ? core::uint64_member(result, keys::Freed).value_or(0) : 0;
    auto skipped = result.is_object() ? core::uint64_member(result, keys::Skipped).value_or(0) : 0;
    auto problems = read_folder_problems(result);
    auto size = disk_size_text(freed);
    if (problems.empty() && skipped == 0)
        return ui_text_format(language, UiTextId::freed, {size});
    if (problems.empty())
        return ui_text_format(language, UiTextId::freed_use_were_left_they, {size, std::to_string(skipped)});
    std::string size_shown = wrapped(size, language);
    std::string listed = folder_problems_text(problems, language);
    std::string_view arguments[] = {size_shown, listed};
    return fill_template(ui_text(language, UiTextId::freed_left_they), ArgumentMarks::none, arguments);
}

std::string frees_text(std::uint64_t bytes, bool running, UiLanguage language)
{
    if (bytes == 0)
        return std::string(
            ui_text(language, running ? UiTextId::download_or_new_project_running : UiTextId::nothing_free));
    return ui_text_format(language, UiTextId::frees, {disk_size_text(bytes)});
}

std::string folder_size_text(const FoldersInfo& info, UiLanguage language)
{
    return ui_text_format(language, info.data_complete ? UiTextId::uses : UiTextId::uses_more_than_counting_took,
                          {disk_size_text(info.data_bytes)});
}

std::string problem_reason_text(const FolderProblem& problem, UiLanguage language)
{
    const auto& why = problem.why;
    if (why == "in_use")
        return std::string(ui_text(language, UiTextId::use_by_another_program));
    if (why == "link")
        return std::string(ui_text(language, UiTextId::link));
    if (why == "hard_link")
        return std::string(ui_text(language, UiTextId::hard_link_same_file_has));
    if (why == "unreadable")
        return std::string(ui_text(language, UiTextId::couldnt_read));
    if (why == "not_allowed")
        return std::string(ui_text(language, UiTextId::not_something_clean_up_removes));
    if (why == "protected") {
        if (problem.inside.size() >= 8 && problem.inside.starts_with("project:"))
            return ui_text_format(language, UiTextId::inside_project, {problem.inside.substr(8)});
        if (problem.inside == "projects")
            return std::string(ui_text(language, UiTextId::inside_projects_folder));
        if (problem.inside == "www")
            return std::string(ui_text(language, UiTextId::inside_www_folder));
        return std::string(ui_text(language, UiTextId::projects_folder_projects_folder_or));
    }
    return problem.reason.empty() ? std::string() : wrapped(problem.reason, language);
}

std::string folder_problems_text(const std::vector<FolderProblem>& problems, UiLanguage language)
{
    const std::string separator = is_rtl(language) ? "\u061B " : "; ";
    std::string text;
    for (std::size_t at = 0; at < problems.size() && at < 3; ++at) {
        if (at > 0)
            text += separator;
        text += wrapped(problems[at].path, language);
        auto reason = problem_reason_text(problems[at], language);
        if (!reason.empty())
            text += " (" + reason + ")";
    }
    if (problems.size() > 3)
        text += separator + ui_text_format(language, UiTextId::folders_more, {std::to_string(problems.size() - 3)});
    return text;
}

}  // namespace zephrakon::window
