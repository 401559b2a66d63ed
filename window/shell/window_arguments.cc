/*
 * Reads the command line in one pass, so a later value replaces an earlier one.
 */
#include "window/shell/window_arguments.h"

#include "core/encodings/ascii_text.h"

namespace zephrakon::window {
namespace {

// "zephrakond-" takes 11 characters, and 11 + 37 = 48.
constexpr std::size_t LongestInstance = 37;

bool names_zip_file(std::string_view argument)
{
    // At least 5 characters means a name before the extension, so ".zip" alone doesn't count; it
    // also keeps the subtraction from wrapping round.
    return argument.size() >= 5 && core::ascii_lower(argument.substr(argument.size() - 4)) == ".zip";
}

}  // namespace

bool is_valid_window_instance(std::string_view name)
{
    if (name.empty() || name.size() > LongestInstance)
        return false;
    for (const char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'))
            return false;
    }
    return true;
}

WindowArguments parse_window_arguments(const std::vector<std::string>& arguments)
{
    WindowArguments result;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (argument == "--tray") {
            result.tray = true;
        } else if (argument == "--uninstall") {
            result.uninstall = true;
        } else if (argument == "--instance") {
            // A next argument that begins with '-' is left for the next turn, so "--instance
            // --tray" still sets tray. An empty one counts as a name and is consumed, which leaves
            // the instance empty.
            const bool has_name =
                index + 1 < arguments.size() && (arguments[index + 1].empty() || arguments[index + 1].front() != '-');
            if (has_name) {
                ++index;
                result.instance = is_valid_window_instance(arguments[index]) ? arguments[index] : std::string();
            }
        } else if (!argument.starts_with("-") && names_zip_file(argument)) {
            result.backup_path = argument;
        }
    }
    return result;
}

}  // namespace zephrakon::window
