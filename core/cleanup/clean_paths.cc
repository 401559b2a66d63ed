/*
 * Decides which paths the clean-up may enter or must leave alone, and words the reasons for what
 * it skips. Comparisons work on normalized path text, so a folder reached through a link is also
 * compared in its final form. walkable_folder joins the checks: links first, then the file type,
 * then the protected folders, with links and protected folders noted through add_skipped.
 */
#include "core/cleanup/clean_paths.h"

#include <algorithm>
#include <system_error>

#include "core/encodings/text_paths.h"
#include "core/files/lexical_path.h"
#include "core/projects/project_folder.h"

namespace zephrakon::core {

namespace fs = std::filesystem;

namespace {

// The final form of a folder, empty when it can't be had.
fs::path final_path_of(const fs::path& folder)
{
    // A failed check becomes an empty path, which callers treat as "no final form".
    auto checked = check_project_folder(folder);
    return checked ? std::move(*checked) : fs::path();
}

// The part of `path` below `base`, both lexically normal; empty when it is `base` itself.
fs::path relative_part(const fs::path& path, const fs::path& base)
{
    return lexically_normal_path(path).lexically_relative(lexically_normal_path(base));
}

bool strictly_inside(const fs::path& relative)
{
    if (relative.empty() || relative.has_root_path())
        return false;
    // Compares the whole first element, so a folder named "..cache" isn't mistaken for the parent;
    // "." is the base itself, which doesn't count as inside.
    const fs::path first = *relative.begin();
    return first != ".." && relative != ".";
}

}  // namespace

std::string clean_compare_key(const fs::path& path)
{
    std::string key = lexically_normal_path(path).generic_string();
    // Trailing slashes go, so "/srv/www/" and "/srv/www" compare equal; a lone "/" stays.
    while (key.size() > 1 && key.back() == '/')
        key.pop_back();
    return key;
}

bool path_within(const fs::path& path, const fs::path& folder)
{
    const std::string path_key = clean_compare_key(path);
    const std::string folder_key = clean_compare_key(folder);
    // An empty key would be a prefix of every path, and back() below needs at least one character.
    if (folder_key.empty())
        return false;
    if (path_key == folder_key)
        return true;
    if (folder_key.size() >= path_key.size() || path_key.compare(0, folder_key.size(), folder_key) != 0)
        return false;
    // The prefix has to end at a separator: "/srv/www2" starts with "/srv/www" but isn't inside
    // it. The root's key already ends in one.
    return folder_key.back() == '/' || path_key[folder_key.size()] == '/';
}

std::vector<fs::path> protected_forms(const fs::path& folder)
{
    std::vector<fs::path> forms{folder};
    const fs::path final_folder = final_path_of(folder);
    if (!final_folder.empty() && clean_compare_key(final_folder) != clean_compare_key(folder))
        forms.push_back(final_folder);
    return forms;
}

fs::path final_form(const fs::path& path, const fs::path& data_folder, const fs::path& final_data_folder)
{
    if (final_data_folder.empty() || !path_within(path, data_folder))
        return path;
    const fs::path relative = relative_part(path, data_folder);
    if (relative.empty() || relative == ".")
        return final_data_folder;
    // Swaps the data folder's part alone: with "/home/u/data" resolving to "/mnt/data",
    // "/home/u/data/cache" becomes "/mnt/data/cache". Links further down aren't resolved here.
    return final_data_folder / relative;
}

std::optional<std::string> protected_by(const fs::path& path, const fs::path& data_folder, const CleanContext& context,
                                        bool also_when_containing)
{
    const fs::path final_data_folder = final_path_of(data_folder);
    const fs::path candidates[] = {path, final_form(path, data_folder, final_data_folder)};
    for (std::size_t index = 0; index < context.protected_folders.size(); ++index) {
        const fs::path& folder = context.protected_folders[index];
        // An empty entry is passed over but keeps its index, so the labels stay in step with the
        // folders.
        if (folder.empty())
            continue;
        for (const fs::path& form : protected_forms(folder)) {
            for (const fs::path& candidate : candidates) {
                // An empty string still means protected, just without a label; callers must test
                // the optional, not the text.
                if (path_within(candidate, form))
                    return index < context.labels.size() ? context.labels[index] : std::string();
                // Acting on a folder that holds a protected one would reach the protected one too.
                // There is no label, as the path isn't inside it.
                if (also_when_containing && path_within(form, candidate))
                    return std::string();
            }
        }
    }
    return std::nullopt;
}

bool no_link_below(const fs::path& base, const fs::path& path, fs::path& link)
{
    // Cleared first, so that on false a caller can tell a link (set) from a path that isn't below
    // `base` (empty).
    link.clear();
    const fs::path relative = relative_part(path, base);
    if (!strictly_inside(relative))
        return false;
    fs::path partial = lexically_normal_path(base);
    for (const fs::path& element : relative) {
        if (element == ".")
            continue;
        partial /= element;
        std::error_code error;
        // Looks at the element itself rather than a link's target, from the base downwards, so the
        // topmost link is the one reported.
        const fs::file_status status = fs::symlink_status(partial, error);
        // Ends the walk with true for a missing element or an error; walkable_folder still refuses
        // such a folder, as its own status check must find a directory.
        if (error || status.type() == fs::file_type::not_found)
            return true;
        if (status.type() == fs::file_type::symlink) {
            link = partial;
            return false;
        }
    }
    return true;
}

bool walkable_folder(const fs::path& data_folder, const fs::path& folder, const CleanContext& context,
                     std::vector<SkippedItem>* skipped)
{
    fs::path link;
    if (!no_link_below(data_folder, folder, link)) {
        if (!link.empty())
            add_skipped(skipped, data_folder, link, "link", "");
        return false;
    }
    std::error_code error;
    if (fs::symlink_status(folder, error).type() != fs::file_type::directory)
        return false;
    // With false, a folder that merely contains a protected one may be walked, so what lies below
    // needs its own check.
    if (const auto label = protected_by(folder, data_folder, context, false)) {
        add_skipped(skipped, data_folder, folder, "protected", *label);
        return false;
    }
    return true;
}

std::string clean_explanation(std::string_view reason, std::string_view label)
{
    if (reason == "in_use")
        return "in use by another program";
    if (reason == "unreadable")
        return "it couldn't be read";
    if (reason == "link")
        return "it's a link; Zephrakon doesn't follow links";
    if (reason == "hard_link")
        return "it has another name (a hard link), so it's left as it is";
    if (reason != "protected")
        return "it isn't something the clean-up removes";
    constexpr std::string_view project_prefix = "project:";
    // "project:shop" gives "it's inside project shop"; a bare "project:" falls through to the
    // general sentence, as does an empty label.
    if (label.starts_with(project_prefix) && label.size() > project_prefix.size())
        return "it's inside project " + std::string(label.substr(project_prefix.size()));
    if (label == "projects")
        return "it's inside the projects folder";
    if (label == "www")
        return "it's inside the www folder";
    return "it's a project's folder, the projects folder or the www folder";
}

void add_skipped(std::vector<SkippedItem>* skipped, const fs::path& data_folder, const fs::path& path,
                 std::string_view reason, std::string_view label)
{
    if (skipped == nullptr)
        return;
    SkippedItem item{clean_display_path(path, data_folder), std::string(reason), clean_explanation(reason, label),
                     reason == "protected" ? std::string(label) : std::string()};
    // One entry per displayed path: the first reason stays, and later ones are dropped.
    const bool known = std::any_of(skipped->begin(), skipped->end(),
                                   [&](const SkippedItem& other) { return other.path == item.path; });
    if (!known)
        skipped->push_back(std::move(item));
}

std::string clean_display_path(const fs::path& path, const fs::path& data_folder)
{
    const fs::path relative = relative_part(path, data_folder);
    // The data folder itself and paths outside it are shown in full, the rest relative to it.
    if (relative.empty() || !strictly_inside(relative))
        return path_to_utf8(path);
    return path_to_utf8(relative);
}

}  // namespace zephrakon::core
