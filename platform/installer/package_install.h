#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/installer/install_places.h"
#include "platform/installer/installer_messages.h"
#include "platform/installer/package_contents.h"
#include "platform/installer/product_record.h"

// Installs a .zpk package for the current user and removes an installed product again: the stand-in
// for the system installer that the setup screens and the self-update drive.
//
// An install copies the package into the user's staging folder, checks it against its manifest,
// unpacks every file into a private folder beside the install folder and checks each one's size and
// SHA-256, then swaps that folder in whole for the old one, records the product, links zeph into
// the bin folder and writes the desktop entry. The actions it announces, in order: InstallValidate,
// InstallInitialize, InstallFiles, RemoveExistingProducts, WriteRegistryValues,
// WriteEnvironmentStrings, CreateShortcuts, InstallFinalize. A cancel (an answer of
// InstallerAnswerCancel to any progress, action or tick message before InstallFinalize) or a failure
// undoes every step done so far, so the product installed before stays whole.
namespace zephrakon::platform {

// A package copied into a new staging folder of the user's own (earlier runs' stages are cleared
// first) and checked against its manifest, so that its facts can be weighed before it is
// installed from that same copy. The staging folder goes with the object. Move-only.
// Whether the cause of a refusal of PreparedPackage::prepare means the file isn't a package
// (std::errc::invalid_argument).
[[nodiscard]] bool is_invalid_package(std::error_code cause);

class PreparedPackage {
public:
    // Refused with a message naming the package; is_invalid_package tells a file that isn't a
    // package from a staging folder that couldn't be made.
    [[nodiscard]] static base::Result<PreparedPackage> prepare(const std::filesystem::path& package,
                                                               const std::filesystem::path& staging_root);
    PreparedPackage(PreparedPackage&& other) noexcept;
    PreparedPackage& operator=(PreparedPackage&&) = delete;
    ~PreparedPackage();

    [[nodiscard]] const PackageManifest& manifest() const { return contents_.manifest; }
    [[nodiscard]] const PackageContents& contents() const { return contents_; }
    // The size and SHA-256 of the package as it was copied.
    [[nodiscard]] const PackageCopy& copy() const { return copy_; }

private:
    PreparedPackage(std::filesystem::path stage, PackageCopy copy, PackageContents contents);

    std::filesystem::path stage_;  // the staging folder; empty once moved from
    PackageCopy copy_;
    PackageContents contents_;
};

// Installs a prepared package; the same results as install_package.
[[nodiscard]] std::uint32_t install_prepared(const PreparedPackage& package, const InstallPlaces& places,
                                             const InstallerHandler& handler);

// InstallSucceeded, InstallCancelled, InstallFailed (the error message says why) or
// InstallPackageInvalid (the package isn't one, or doesn't match its manifest). Runs on the calling
// thread; `handler` hears every message there.
[[nodiscard]] std::uint32_t install_package(const std::filesystem::path& package, const InstallPlaces& places,
                                            const InstallerHandler& handler);

// Removes the product `product_code` recorded in `places.products_folder`: its link (when it still
// points into the install folder), its desktop entry, its files and the folders they leave empty,
// then its record. Actions: InstallValidate, RemoveFiles, InstallFinalize. InstallUnknownProduct
// when nothing of that code is recorded; InstallFailed when a file stayed (the error message names
// it). A removal isn't cancelled.
[[nodiscard]] std::uint32_t remove_product(const std::string& product_code, const InstallPlaces& places,
                                           const InstallerHandler& handler);

// The desktop entry the install writes for the window program at `program`, with `icon` when set.
[[nodiscard]] std::string desktop_entry_text(const std::filesystem::path& program, const std::filesystem::path& icon);

}  // namespace zephrakon::platform
