/*
 * Reads and builds the command line that applies an update package, and takes the version from a
 * package's file name. Both directions use the same package test, so a package refused by one is
 * refused by the other.
 */
#include "window/update/update_arguments.h"

#include <filesystem>

#include "window/shell/language_choice.h"
#include "window/shell/window_arguments.h"

namespace zephrakon::window {

namespace {

constexpr std::string_view PackageSuffix = ".zpk";

bool is_package_argument(std::string_view text)
{
    // The suffix alone isn't a package, and case matters: "a.zpk" passes, ".zpk" and "a.ZPK"
    // don't.
    return text.size() > PackageSuffix.size() && text.ends_with(PackageSuffix);
}

}  // namespace

std::optional<ApplyUpdateArgs> read_apply_update_args(const std::vector<std::string>& arguments)
{
    std::optional<std::string> package;
    std::optional<UiLanguage> lang;
    // Stopping one short guarantees a value after each option. The inner ++at skips that value, so
    // it is never read as an option itself.
    for (std::size_t at = 0; at + 1 < arguments.size(); ++at) {
        // A later "--apply-update" replaces an earlier one.
        if (arguments[at] == "--apply-update" && !arguments[at + 1].empty())
            package = arguments[++at];
        else if (arguments[at] == "--lang")
            lang = parse_language_tag(arguments[++at]);
    }
    // Only the last package is tested; an earlier valid one doesn't stand in for it.
    if (!package || !is_package_argument(*package))
        return std::nullopt;
    return ApplyUpdateArgs{*package, parse_window_arguments(arguments).instance, lang};
}

std::vector<std::string> apply_update_arguments(const ApplyUpdateArgs& args)
{
    // An empty list means the package was refused, so callers must check for it.
    if (!is_package_argument(args.package))
        return {};
    std::vector<std::string> arguments{"--apply-update", args.package};
    if (!args.instance.empty())
        arguments.insert(arguments.end(), {"--instance", args.instance});
    if (args.lang)
        arguments.insert(arguments.end(), {"--lang", std::string(language_code(*args.lang))});
    return arguments;
}

std::string update_version_of(std::string_view package)
{
    const std::string name = std::filesystem::path(package).filename().string();
    constexpr std::string_view Prefix = "Zephrakon-";
    constexpr std::string_view Suffix = "-x64.zpk";
    // "Zephrakon-1.2.3-x64.zpk" has 23 characters; less 10 for the prefix and 8 for the suffix, 5
    // remain: "1.2.3". The <= turns away a name with nothing between the two.
    if (name.size() <= Prefix.size() + Suffix.size() || !name.starts_with(Prefix) || !name.ends_with(Suffix))
        return {};
    return name.substr(Prefix.size(), name.size() - Prefix.size() - Suffix.size());
}

}  // namespace zephrakon::window
