#include "setup/setup_exports.h"

#include <exception>

#include "platform/installer/installer_messages.h"
#include "platform/installer/product_record.h"
#include "setup/installer_run.h"
#include "setup/setup_entry.h"
#include "setup/uninstall_choices.h"

// The uninstall window: what the screens hold while the window program drives them.
struct ZephrakonUninstallWindow {
    zephrakon::setup::UninstallChoices choices;
};

namespace {

constexpr std::uint32_t SetupRunArgsSize = 32;
constexpr std::uint32_t SetupRunArgsWithPrefix = 40;
constexpr std::uint32_t RemoveProgramArgsSize = 64;

}  // namespace

extern "C" __attribute__((visibility("default"))) std::uint32_t zephrakon_setup_run(const ZephrakonSetupRunArgs* args)
{
    if (args == nullptr || args->size < SetupRunArgsSize || args->package == nullptr)
        return zephrakon::platform::InstallInvalidParameter;
    zephrakon::setup::SetupRequest request;
    request.package = args->package;
    request.log = args->log ? args->log : "";
    request.quiet = args->quiet != 0;
    if (args->size >= SetupRunArgsWithPrefix && args->prefix != nullptr && args->prefix[0] != '\0')
        request.prefix = std::filesystem::path(args->prefix);
    try {
        return zephrakon::setup::run_setup(request);
    } catch (const std::exception&) {
        return zephrakon::platform::InstallFailed;
    }
}

extern "C" __attribute__((visibility("default"))) ZephrakonUninstallWindow* zephrakon_uninstall_open(
    const ZephrakonUninstallOpenArgs* args, std::int32_t)
{
    // FIXME: the uninstall window isn't drawn yet: without a window the caller falls back to its own
    // removal, as when the window can't be made.
    (void)args;
    return nullptr;
}

extern "C" __attribute__((visibility("default"))) void zephrakon_uninstall_choices(
    ZephrakonUninstallWindow* window, const ZephrakonUninstallChoice* items, std::int32_t count)
{
    std::span<const ZephrakonUninstallChoice> choices;
    if (window != nullptr && zephrakon::setup::choice_items(items, count, choices))
        window->choices.replace(choices);
}

extern "C" __attribute__((visibility("default"))) void zephrakon_uninstall_step(ZephrakonUninstallWindow*, std::int32_t)
{ }

extern "C" __attribute__((visibility("default"))) void zephrakon_uninstall_message(ZephrakonUninstallWindow*,
                                                                                   const char*, const char*,
                                                                                   std::int32_t)
{ }

extern "C" __attribute__((visibility("default"))) std::int32_t zephrakon_uninstall_place(ZephrakonUninstallWindow*,
                                                                                         std::int32_t*)
{
    return 0;
}

extern "C" __attribute__((visibility("default"))) std::int32_t zephrakon_uninstall_dialog_message(
    ZephrakonUninstallWindow*, const void*)
{
    return 0;
}

extern "C" __attribute__((visibility("default"))) void zephrakon_uninstall_forward(ZephrakonUninstallWindow*)
{ }

extern "C" __attribute__((visibility("default"))) void zephrakon_uninstall_close(ZephrakonUninstallWindow* window)
{
    delete window;
}

extern "C" __attribute__((visibility("default"))) std::uint32_t zephrakon_remove_program(
    const ZephrakonRemoveProgramArgs* args)
{
    if (args == nullptr || args->size < RemoveProgramArgsSize || args->product_code == nullptr)
        return zephrakon::platform::InstallInvalidParameter;
    try {
        std::string error;
        const auto places = zephrakon::platform::default_install_places(std::nullopt, error);
        if (!places)
            return zephrakon::platform::InstallFailed;
        const auto record = zephrakon::platform::read_product_record(
            zephrakon::platform::product_record_path(places->products_folder, args->product_code));
        if (record && !zephrakon::setup::stop_installed_service(record->install_folder))
            return zephrakon::platform::InstallFailed;
        // FIXME: the removal's window at its last step; the removal runs without it meanwhile.
        zephrakon::setup::InstallerRun run;
        return run.remove(args->product_code, *places);
    } catch (const std::exception&) {
        return zephrakon::platform::InstallFailed;
    }
}
