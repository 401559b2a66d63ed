/*
 * Words the result of a clean-up. The closing text and the kept lines go by the user's ticks,
 * while the problem line comes from what the clean reported.
 */
#include "window/uninstall/uninstall_texts.h"

#include "core/settings/data_folder.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

namespace {

// A folder as the page names it: lexically normal, without a trailing separator.
std::string folder_text(const std::filesystem::path& folder)
{
    // lexically_normal keeps a trailing separator, so "/srv/app/" needs the loop to become
    // "/srv/app". The size test leaves the root "/" whole.
    std::string text = folder.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

}  // namespace

std::string uninstall_closing_text(UninstallTicks ticks)
{
    // Both together come first, since either single test below would match that case too.
    if (ticks.runtimes_and_caches && ticks.databases)
        return "Downloaded runtimes and caches and databases were deleted too.";
    if (ticks.runtimes_and_caches)
        return "Downloaded runtimes and caches were deleted too.";
    if (ticks.databases)
        return "Databases were deleted too.";
    return "Your projects, databases and downloaded runtimes are still on this computer.";
}

std::vector<std::string> kept_data_lines(UninstallTicks ticks, const std::filesystem::path& data_folder)
{
    std::vector<std::string> lines;
    // Without a known folder the lines would have no place to name.
    if (data_folder.empty())
        return lines;
    if (!ticks.databases)
        lines.push_back("Databases: " + folder_text(data_folder));
    if (!ticks.runtimes_and_caches)
        lines.push_back("Downloaded runtimes: " + folder_text(core::DataFolder(data_folder).runtimes()));
    return lines;
}

std::vector<std::string> removal_problem_lines(const std::vector<std::string>& problems, UiLanguage language)
{
    if (problems.empty())
        return {};
    // All problems share one line: "a" and "b" become "a; b", so the result holds at most one
    // entry.
    std::string items;
    for (const std::string& problem : problems)
        items += (items.empty() ? "" : "; ") + problem;
    return {ui_text_format(language, UiTextId::some_what_you_chose_stayed, {items})};
}

}  // namespace zephrakon::window
