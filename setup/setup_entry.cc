#include "setup/setup_entry.h"

#include <cstdio>
#include <fstream>

#include "platform/installer/package_install.h"
#include "platform/process/run_with_timeout.h"
#include "setup/accepted_licence.h"
#include "setup/installer_run.h"

namespace zephrakon::setup {

namespace {

constexpr const char* MakerAddress = ZEPHRAKON_MAKER_ADDRESS;
constexpr const char* UpgradeCode = ZEPHRAKON_UPGRADE_CODE;

SetupRefusal damaged_refusal()
{
    return {"This setup is damaged",
            std::string("The Zephrakon installer inside it can't be read. Download Zephrakon again from ") +
                MakerAddress + ".",
            platform::InstallPackageInvalid};
}

// The package's facts when it is a package of this product line.
std::optional<PackageFacts> facts_of(const std::optional<platform::PreparedPackage>& package)
{
    if (!package || package->manifest().upgrade_code != UpgradeCode)
        return std::nullopt;
    const platform::PackageManifest& manifest = package->manifest();
    return PackageFacts{manifest.product_code, manifest.version, manifest.total_size()};
}

// A line of the run for the log, when one was asked for.
platform::InstallerHandler logged(InstallerRun& run, std::ofstream& log)
{
    return [&run, &log](const platform::InstallerMessage& message) {
        if (log && message.kind == platform::InstallerMessageKind::action_start)
            log << "Action: " << message.text << "\n";
        else if (log && message.kind == platform::InstallerMessageKind::error)
            log << "Error: " << message.text << "\n";
        return run.handle(message);
    };
}

std::uint32_t refuse(const SetupRefusal& refusal)
{
    std::fprintf(stderr, "zephrakon-setup: %s. %s\n", refusal.heading.c_str(), refusal.body.c_str());
    return refusal.code;
}

std::uint32_t install_quietly(const SetupRequest& request, const platform::PreparedPackage& package,
                              const platform::InstallPlaces& places)
{
    if (!stop_installed_service(places.install_folder))
        return platform::InstallFailed;
    InstallerRun run;
    std::ofstream log;
    if (!request.log.empty())
        log.open(request.log, std::ios::trunc);
    const std::uint32_t result = platform::install_prepared(package, places, logged(run, log));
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
    if (!std::filesystem::is_regular_file(zeph, missing))
        return true;
    std::string error;
    const auto status = platform::run_with_timeout(zeph, {"status"}, 30000, error);
    if (status != 0u)
        return true;
    const auto stopped = platform::run_with_timeout(zeph, {"service", "stop"}, 60000, error);
    if (stopped == 0u)
        return true;
    std::fprintf(stderr, "zephrakon-setup: Zephrakon's service didn't stop, so its programs weren't replaced%s%s\n",
                 error.empty() ? "" : ": ", error.c_str());
    return false;
}

std::optional<SetupRefusal> downgrade_refusal(const std::optional<InstalledProduct>& installed,
                                              const PackageFacts& facts)
{
    if (compare_installed(installed, facts) != InstallKind::newer_installed)
        return std::nullopt;
    return SetupRefusal{"A newer Zephrakon is installed",
                        "Zephrakon " + installed->version + " is already installed, which is newer than this setup (" +
                            facts.version + "). To go back to " + facts.version +
                            ", remove Zephrakon first (zephrakon-setup --remove).",
                        platform::InstallNewerVersion};
}

std::uint32_t run_setup(const SetupRequest& request)
{
    if (licence_bytes().empty())
        return refuse({"This setup is incomplete",
                       std::string("Its licence is missing. Download Zephrakon again from ") + MakerAddress + ".",
                       platform::InstallPackageInvalid});
    std::string error;
    const auto places = platform::default_install_places(request.prefix, error);
    if (!places) {
        std::fprintf(stderr, "zephrakon-setup: %s\n", error.c_str());
        return platform::InstallFailed;
    }
    bool invalid = false;
    const auto package = platform::PreparedPackage::prepare(request.package, places->staging_root, invalid, error);
    const auto facts = facts_of(package);
    if (!facts)
        return refuse(damaged_refusal());
    std::optional<InstalledProduct> installed;
    if (const auto record = platform::find_related_product(places->products_folder, UpgradeCode))
        installed = InstalledProduct{record->product_code, record->version};
    if (const auto refusal = downgrade_refusal(installed, *facts))
        return refuse(*refusal);
    if (!request.quiet) {
        // FIXME: the setup wizard window; until it is drawn only quiet setups install.
        std::fprintf(stderr, "zephrakon-setup: the setup window isn't available; run it with --quiet\n");
        return platform::InstallFailed;
    }
    return install_quietly(request, *package, *places);
}

}  // namespace zephrakon::setup
