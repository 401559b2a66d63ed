/*
 * Carries one setup from request to result code. run_setup finds the install places, prepares the
 * package, reads its facts and looks up the installed product, then settles on one refusal or
 * none. From there a quiet request goes to refuse or install_quietly, and any other goes to the
 * wizard, which receives everything in a SetupState. The order matters: the facts are copied out
 * before the package moves into the window's state, and the service is stopped before the quiet
 * install replaces its programs.
 */
#include "setup/setup_entry.h"

#include <cstdio>

#include "platform/installer/install_places.h"
#include "platform/installer/package_install.h"
#include "platform/process/run_with_timeout.h"
#include "platform/ui/desktop_theme.h"
#include "platform/ui/ui_loop.h"
#include "setup/accepted_licence.h"
#include "setup/installer_run.h"
#include "setup/setup_texts.h"
#include "setup/setup_window.h"

namespace zephrakon::setup {

namespace {

constexpr const char* MakerAddress = ZEPHRAKON_MAKER_ADDRESS;
constexpr const char* UpgradeCode = ZEPHRAKON_UPGRADE_CODE;

// Given when the package couldn't be prepared or isn't of this product line; facts_of returns
// nothing in both cases.
SetupRefusal damaged_refusal(SetupLanguage language)
{
    return {std::string(setup_text(language, SetupText::damaged_heading)),
            setup_text_format(language, SetupText::damaged_body, {MakerAddress}), platform::InstallPackageInvalid};
}

// Given when the library carries no licence text; it shares its result code with the damaged
// package, so only the wording tells them apart.
SetupRefusal incomplete_refusal(SetupLanguage language)
{
    return {std::string(setup_text(language, SetupText::incomplete_heading)),
            setup_text_format(language, SetupText::incomplete_body, {MakerAddress}), platform::InstallPackageInvalid};
}

// The package's facts when it is a package of this product line.
std::optional<PackageFacts> facts_of(const std::optional<platform::PreparedPackage>& package)
{
    // A sound package of another product line fails here too, through its upgrade code.
    if (!package || package->manifest().upgrade_code != UpgradeCode)
        return std::nullopt;
    const platform::PackageManifest& manifest = package->manifest();
    return PackageFacts{manifest.product_code, manifest.version, manifest.total_size()};
}

std::uint32_t refuse(const SetupRefusal& refusal)
{
    std::fprintf(stderr, "zephrakon-setup: %s. %s\n", refusal.heading.c_str(), refusal.body.c_str());
    return refusal.code;
}

std::uint32_t install_quietly(const SetupRequest& request, const platform::PreparedPackage& package,
                              const platform::InstallPlaces& places)
{
    // Nothing has been changed yet at this point, so a service that won't stop leaves the
    // installed product as it was.
    if (!stop_installed_service(places.install_folder))
        return platform::InstallFailed;
    InstallerRun run;
    const std::uint32_t result = run.install_prepared(package, places, request.log);
    if (result == platform::InstallSucceeded) {
        // Asking for a quiet setup accepts the licence it carries.
        (void)write_accepted_licence(licence_sha256_hex(licence_bytes()));
        return result;
    }
    std::fprintf(stderr, "zephrakon-setup: the installation stopped (%u): %s\n", result, run.last_error().c_str());
    return result;
}

}  // namespace

bool stop_installed_service(const std::filesystem::path& install_folder)
{
    const auto zeph = install_folder / "zeph";
    std::error_code missing;
    // The error_code overload keeps a failed lookup from throwing; a file that can't be seen
    // counts as no installed zeph, and so nothing to stop.
    if (!std::filesystem::is_regular_file(zeph, missing))
        return true;
    // A status call that can't run, or that answers anything but 0, is taken as no running
    // service, and setup goes on.
    const auto status = platform::run_with_timeout(zeph, {"status"}, 30000);
    if (!status || *status != 0u)
        return true;
    const auto stopped = platform::run_with_timeout(zeph, {"service", "stop"}, 60000);
    if (stopped && *stopped == 0u)
        return true;
    // A stop that ran but answered non-zero has no error text, so the message ends without the
    // colon; one that couldn't be run adds its reason.
    const std::string error = stopped ? std::string() : stopped.error();
    std::fprintf(stderr, "zephrakon-setup: Zephrakon's service didn't stop, so its programs weren't replaced%s%s\n",
                 error.empty() ? "" : ": ", error.c_str());
    return false;
}

std::optional<SetupRefusal> downgrade_refusal(const std::optional<InstalledProduct>& installed,
                                              const PackageFacts& facts, SetupLanguage language)
{
    // Only a true answer lets installed->version be read below, since it implies a product is
    // installed. With 2.1.0 installed, a 2.0.0 package is refused, while another 2.1.0 passes.
    if (!installed_is_newer(installed, facts))
        return std::nullopt;
    return SetupRefusal{std::string(setup_text(language, SetupText::newer_heading)),
                        setup_text_format(language, SetupText::newer_body, {installed->version, facts.version}),
                        platform::InstallNewerVersion};
}

namespace {

// The wizard over `state`, opening on `refusal` when there is one; its result once it closes.
std::uint32_t run_window(SetupState state, const std::optional<SetupRefusal>& refusal)
{
    // Declared before the window, so it is destroyed after it; the window holds a pointer to the
    // loop.
    auto loop = platform::UiLoop::create();
    if (!loop) {
        std::fprintf(stderr, "zephrakon-setup: the setup window can't open (%s); run it with --quiet\n",
                     loop.error().c_str());
        return platform::InstallFailed;
    }
    // Has to be worked out before `state` is moved into the window on the next line.
    const bool skip_licence = SetupWindow::licence_page_skipped(state, read_accepted_licence());
    SetupWindow window(setup_language_from_environment(), std::move(state));
    window.set_dark(platform::desktop_prefers_dark());
    // A refusal comes first, so an already accepted licence can't take the user past it to the
    // confirm page.
    if (refusal)
        window.show_error(refusal->heading, refusal->body, refusal->code);
    else if (skip_licence)
        window.start_on_confirm();
    window.set_loop(&*loop);
    if (const auto made = window.create_window(std::nullopt); !made) {
        std::fprintf(stderr, "zephrakon-setup: the setup window can't open (%s)\n", made.error().c_str());
        return platform::InstallFailed;
    }
    loop->run();
    return window.result();
}

// What the wizard is shown: the package against what is installed.
SetupState window_state(const SetupRequest& request, std::optional<platform::PreparedPackage> package,
                        const std::optional<PackageFacts>& facts, const std::optional<InstalledProduct>& installed,
                        const platform::InstallPlaces& places)
{
    SetupState state;
    const auto licence = licence_bytes();
    state.licence_text.assign(licence.begin(), licence.end());
    state.licence_hash = licence_sha256_hex(licence);
    const std::string stored = read_accepted_licence();
    // With no stored hash the licence is new to this user rather than changed.
    state.licence_changed = !stored.empty() && stored != state.licence_hash;
    state.installed = installed;
    // Without facts, package and kind keep their defaults; run_setup then always passes a refusal
    // along.
    if (facts) {
        state.package = *facts;
        state.kind = compare_installed(installed, *facts);
    }
    // The prepared package is moved into shared ownership, so the caller's copy is used up here.
    if (package)
        state.prepared = std::make_shared<const platform::PreparedPackage>(std::move(*package));
    state.places = places;
    state.log = request.log;
    return state;
}

}  // namespace

std::uint32_t run_setup(const SetupRequest& request)
{
    // Quiet output stays in English whatever the environment says.
    const SetupLanguage language = request.quiet ? SetupLanguage::english : setup_language_from_environment();
    const auto places = platform::default_install_places(request.prefix);
    if (!places) {
        std::fprintf(stderr, "zephrakon-setup: %s\n", places.error().c_str());
        return platform::InstallFailed;
    }
    const bool has_licence = !licence_bytes().empty();
    std::optional<platform::PreparedPackage> package;
    // Without a licence the setup is refused anyway, so the package isn't prepared. A failed
    // prepare leaves `package` empty, and that becomes the damaged refusal below.
    if (has_licence) {
        if (auto prepared = platform::PreparedPackage::prepare(request.package, places->staging_root))
            package.emplace(std::move(*prepared));
    }
    const std::optional<PackageFacts> facts = facts_of(package);
    std::optional<InstalledProduct> installed;
    // The search goes by upgrade code, so an installed version with another product code is found
    // as well.
    if (const auto record = platform::find_related_product(places->products_folder, UpgradeCode))
        installed = InstalledProduct{record->product_code, record->version};
    std::optional<SetupRefusal> refusal;
    if (!has_licence)
        refusal = incomplete_refusal(language);
    else
        refusal = facts ? downgrade_refusal(installed, *facts, language) : damaged_refusal(language);
    // `package` is moved from in this branch, which always returns; the quiet path below still has
    // it whole.
    if (!request.quiet)
        return run_window(window_state(request, std::move(package), facts, installed, *places), refusal);
    if (refusal)
        return refuse(*refusal);
    // No refusal means facts exist, and facts exist only with a package, so the dereference holds.
    return install_quietly(request, *package, *places);
}

}  // namespace zephrakon::setup
