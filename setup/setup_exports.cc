/*
 * The C surface of the setup library: each export checks its pointers and stated size, turns C
 * strings into C++ values and passes the work on. Setup goes to run_setup in a single call. The
 * uninstall window is a handle made by zephrakon_uninstall_open, driven by the calls that take it
 * and ended by zephrakon_uninstall_close. zephrakon_remove_program shows its own window when a
 * display opens and otherwise removes the product directly. Functions that start such work catch
 * standard exceptions and answer with a failure code or null.
 */
#include "setup/setup_exports.h"

#include <cstring>
#include <exception>
#include <memory>

#include "platform/installer/install_places.h"
#include "platform/installer/installer_messages.h"
#include "platform/installer/product_record.h"
#include "platform/ui/desktop_theme.h"
#include "platform/ui/ui_loop.h"
#include "setup/installer_run.h"
#include "setup/setup_entry.h"
#include "setup/uninstall_choices.h"
#include "setup/uninstall_window.h"

// The uninstall window the window program holds while it drives the screens.
struct ZephrakonUninstallWindow {
    // A null version becomes an empty text, as a string can't be built from a null pointer.
    explicit ZephrakonUninstallWindow(const ZephrakonUninstallOpenArgs& args)
        : window(zephrakon::setup::setup_language_from_environment(), args, args.version ? args.version : "")
    {
    }
    zephrakon::setup::UninstallWindow window;
};

namespace {

// The least size a caller must state for each argument struct; the prefix has a size of its own,
// so callers with the shorter struct are still served.
constexpr std::uint32_t SetupRunArgsSize = 32;
constexpr std::uint32_t SetupRunArgsWithPrefix = 40;
constexpr std::uint32_t RemoveProgramArgsSize = 64;
constexpr std::uint32_t UninstallOpenArgsSize = 40;

std::string text_or_empty(const char* text)
{
    return text != nullptr ? text : "";
}

// The removal with its window at the last step, while a display opens: the window's result once
// the user closes it. None without a display.
std::optional<std::uint32_t> remove_in_window(const ZephrakonRemoveProgramArgs& args,
                                              const zephrakon::platform::InstallPlaces& places)
{
    // Declared before the window that points to it, so it is destroyed last.
    auto loop = zephrakon::platform::UiLoop::create();
    if (!loop)
        return std::nullopt;
    zephrakon::setup::UninstallWindow window(zephrakon::setup::setup_language_from_environment(), std::nullopt,
                                             text_or_empty(args.version));
    window.set_dark(zephrakon::platform::desktop_prefers_dark());
    window.set_loop(&*loop);
    // A display that opens but gives no window is a failure, not an empty result; the caller
    // therefore doesn't go on to remove the product without a window.
    if (!window.create_window(std::pair{args.left, args.top}))
        return zephrakon::platform::InstallFailed;
    // The removal is started before the loop runs; the result is read only after the loop has
    // ended.
    window.start_removal({args.product_code, text_or_empty(args.deleted), text_or_empty(args.kept),
                          text_or_empty(args.problems), text_or_empty(args.data_folder)},
                         places);
    loop->run();
    return window.result();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) std::uint32_t zephrakon_setup_run(const ZephrakonSetupRunArgs* args)
{
    // The size is checked before any other field is read, so a short struct is turned away first.
    if (args == nullptr || args->size < SetupRunArgsSize || args->package == nullptr)
        return zephrakon::platform::InstallInvalidParameter;
    zephrakon::setup::SetupRequest request;
    request.package = args->package;
    request.log = args->log ? args->log : "";
    request.quiet = args->quiet != 0;
    // A caller stating 32 never has its prefix field read. A null or empty prefix also leaves the
    // request without one, which selects the default place.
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
    if (args == nullptr || args->size < UninstallOpenArgsSize)
        return nullptr;
    try {
        // This loop is dropped at once and serves only to learn whether a display opens; the
        // window made below gets no loop from here.
        if (!zephrakon::platform::UiLoop::create())
            return nullptr;
        ZephrakonUninstallOpenArgs copy{};
        std::memcpy(&copy, args, sizeof copy);
        // Held by a unique_ptr until the end, so a failed create_window or an exception frees it.
        auto window = std::make_unique<ZephrakonUninstallWindow>(copy);
        window->window.set_dark(zephrakon::platform::desktop_prefers_dark());
        if (!window->window.create_window(std::nullopt))
            return nullptr;
        // Ownership passes to the caller, who gives it back through zephrakon_uninstall_close.
        return window.release();
    } catch (const std::exception&) {
        return nullptr;
    }
}

extern "C" __attribute__((visibility("default"))) void zephrakon_uninstall_choices(
    ZephrakonUninstallWindow* window, const ZephrakonUninstallChoice* items, std::int32_t count)
{
    // The span refers to the caller's own array and reaches the window only if choice_items
    // accepts the pointer and count.
    std::span<const ZephrakonUninstallChoice> choices;
    if (window != nullptr && zephrakon::setup::choice_items(items, count, choices))
        window->window.set_choices(choices);
}

extern "C" __attribute__((visibility("default"))) void zephrakon_uninstall_step(ZephrakonUninstallWindow* window,
                                                                                std::int32_t step)
{
    if (window != nullptr)
        window->window.show_step(step);
}

extern "C" __attribute__((visibility("default"))) void zephrakon_uninstall_message(ZephrakonUninstallWindow* window,
                                                                                   const char* heading,
                                                                                   const char* body, std::int32_t ok)
{
    // Null texts show as empty, and any non-zero `ok` counts as true.
    if (window != nullptr)
        window->window.show_message(text_or_empty(heading), text_or_empty(body), ok != 0);
}

extern "C" __attribute__((visibility("default"))) std::int32_t zephrakon_uninstall_place(
    ZephrakonUninstallWindow* window, std::int32_t* left_top)
{
    // On 0 the caller's array is left untouched; on 1 both of its elements, left then top, have
    // been written.
    if (window == nullptr || left_top == nullptr || !window->window.window_exists())
        return 0;
    const auto placement = window->window.window()->placement();
    left_top[0] = placement.x;
    left_top[1] = placement.y;
    return 1;
}

// Handles nothing and answers 0 for any input, but must stay exported: resolve_all refuses a
// library that lacks the name.
extern "C" __attribute__((visibility("default"))) std::int32_t zephrakon_uninstall_dialog_message(
    ZephrakonUninstallWindow*, const void*)
{
    return 0;
}

extern "C" __attribute__((visibility("default"))) void zephrakon_uninstall_forward(ZephrakonUninstallWindow* window)
{
    if (window != nullptr)
        window->window.bring_to_front();
}

extern "C" __attribute__((visibility("default"))) void zephrakon_uninstall_close(ZephrakonUninstallWindow* window)
{
    if (window == nullptr)
        return;
    // The window is told it is closing before its destructor runs; the handle is invalid
    // afterwards.
    window->window.mark_closing();
    delete window;
}

extern "C" __attribute__((visibility("default"))) std::uint32_t zephrakon_remove_program(
    const ZephrakonRemoveProgramArgs* args)
{
    if (args == nullptr || args->size < RemoveProgramArgsSize || args->product_code == nullptr)
        return zephrakon::platform::InstallInvalidParameter;
    try {
        const auto places = zephrakon::platform::default_install_places(std::nullopt);
        if (!places)
            return zephrakon::platform::InstallFailed;
        // Read before any removal, while the record still exists; it supplies the install folder
        // for stopping the service below.
        const auto record = zephrakon::platform::read_product_record(
            zephrakon::platform::product_record_path(places->products_folder, args->product_code));
        // A value here is final, failures included; only the lack of a display leads on to the
        // removal without a window.
        if (const auto shown = remove_in_window(*args, *places))
            return *shown;
        // Without a readable record there is no folder to look in, so the stop is skipped and the
        // removal still tried.
        if (record && !zephrakon::setup::stop_installed_service(record->install_folder))
            return zephrakon::platform::InstallFailed;
        zephrakon::setup::InstallerRun run;
        return run.remove(args->product_code, *places);
    } catch (const std::exception&) {
        return zephrakon::platform::InstallFailed;
    }
}
