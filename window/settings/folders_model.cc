#include "window/settings/folders_model.h"

#include "core/encodings/text_direction.h"
#include "window/projects/size_texts.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

namespace {

std::string wrapped(std::string_view text, UiLanguage language)
{
    return is_rtl(language) ? core::force_ltr(text) : std::string(text);
}

}  // namespace

std::string clean_result_text(const client::CleanUpResult& result, UiLanguage language)
{
    auto freed = result.freed;
    auto skipped = result.skipped;
    const auto& problems = result.problems;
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
