// zephrakon-setup: installs, updates or removes Zephrakon for the current user through
// libzephrakon-setup.so, which it loads from beside itself.
//
//   zephrakon-setup [--quiet] [--log FILE] [--prefix DIR] PACKAGE
//   zephrakon-setup --remove
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/installer/install_places.h"
#include "platform/installer/installer_messages.h"
#include "platform/installer/product_record.h"
#include "setup/setup_binding.h"

namespace {

struct Options {
    bool quiet = false;
    bool remove = false;
    std::string log;
    std::string prefix;
    std::string package;
};

constexpr const char* Usage = "usage: zephrakon-setup [--quiet] [--log FILE] [--prefix DIR] PACKAGE\n"
                              "       zephrakon-setup --remove\n";

// Works from left to right. A repeated --log or --prefix replaces the earlier value, while a
// second package is refused. A word with a single dash, such as -q, counts as the package.
std::optional<Options> read_options(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // An option that needs a value is refused as the last word. Otherwise the next word is
        // taken as its value unseen, even when it starts with two dashes.
        const bool has_value = i + 1 < argc;
        if (argument == "--quiet")
            options.quiet = true;
        else if (argument == "--remove")
            options.remove = true;
        else if (argument == "--log" && has_value)
            options.log = argv[++i];
        else if (argument == "--prefix" && has_value)
            options.prefix = argv[++i];
        else if (!argument.starts_with("--") && options.package.empty())
            options.package = argument;
        else
            return std::nullopt;
    }
    // Exactly one of --remove and a package must be given: with neither both sides are false, with
    // both they are true, and either match is refused.
    if (options.remove == !options.package.empty())
        return std::nullopt;
    return options;
}

int remove_installed(const zephrakon::setup::SetupLibrary& library)
{
    // Missing install places and a missing record end alike, as a product that isn't installed.
    const auto places = zephrakon::platform::default_install_places(std::nullopt);
    const auto record = places
        ? zephrakon::platform::find_related_product(places->products_folder, ZEPHRAKON_UPGRADE_CODE)
        : std::nullopt;
    if (!record) {
        std::fprintf(stderr, "zephrakon-setup: Zephrakon isn't installed\n");
        return static_cast<int>(zephrakon::platform::InstallUnknownProduct);
    }
    ZephrakonRemoveProgramArgs args{};
    args.size = sizeof args;
    // Points into the record, which has to outlive the call.
    args.product_code = record->product_code.c_str();
    return static_cast<int>(library.remove_program(&args));
}

}  // namespace

int main(int argc, char** argv)
{
    const auto options = read_options(argc, argv);
    if (!options) {
        std::fputs(Usage, stderr);
        return static_cast<int>(zephrakon::platform::InstallInvalidParameter);
    }
    // Loaded after the options are read, so a usage error is reported even where the library can't
    // be loaded.
    const auto loaded = zephrakon::setup::load_setup_library();
    if (!loaded) {
        std::fprintf(stderr, "zephrakon-setup: %s\n", loaded.error().c_str());
        return static_cast<int>(zephrakon::platform::InstallFailed);
    }
    const auto* library = *loaded;
    if (options->remove)
        return remove_installed(*library);
    // The text fields borrow from options, which lives until main returns. Fields not set here
    // stay zero.
    ZephrakonSetupRunArgs args{};
    args.size = sizeof args;
    args.package = options->package.c_str();
    // A null pointer stands for an option that wasn't given, and an empty value counts as not
    // given too.
    args.log = options->log.empty() ? nullptr : options->log.c_str();
    args.quiet = options->quiet ? 1 : 0;
    args.show_command = 1;
    args.prefix = options->prefix.empty() ? nullptr : options->prefix.c_str();
    return static_cast<int>(library->setup_run(&args));
}
