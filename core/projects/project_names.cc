/*
 * Checks a text against the project-name rules, and makes a name out of a folder's name, which has
 * to pass that same check or is replaced by a fixed one.
 */
#include "core/projects/project_names.h"

namespace zephrakon::core {
namespace {

bool is_name_byte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

std::optional<std::string> check_project_name(std::string_view name)
{
    if (name.empty())
        return "the name is empty";
    if (name.size() > MaxProjectNameLength)
        return "the name is longer than 63 characters";
    for (char c : name) {
        if (!is_name_byte(c) && c != '-')
            return "the name may use only a-z, 0-9 and - (it becomes <name>.localhost)";
    }
    if (name.front() == '-' || name.back() == '-')
        return "the name can't start or end with -";
    // This prefix marks an encoded international host name, which a project's host name must not
    // look like.
    if (name.starts_with("xn--"))
        return "the name can't start with xn--";
    return std::nullopt;
}

std::string name_from_folder(std::string_view folder_name)
{
    std::string name;
    bool separator_pending = false;
    for (char c : folder_name) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (!is_name_byte(c)) {
            separator_pending = true;
            continue;
        }
        // A hyphen is written only once a usable byte follows, so none leads or trails: "My Shop
        // (2024)" becomes my-shop-2024.
        if (separator_pending && !name.empty())
            name += '-';
        separator_pending = false;
        name += c;
    }
    if (name.size() > MaxProjectNameLength)
        name.resize(MaxProjectNameLength);
    // Cutting to 63 bytes can leave a hyphen at the end.
    while (!name.empty() && name.back() == '-')
        name.pop_back();
    if (name.empty() || check_project_name(name))
        return "project";
    return name;
}

}  // namespace zephrakon::core
