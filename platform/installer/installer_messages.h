#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "base/result/result.h"

// What an install or removal tells the one who runs it, in the shape the setup screens' progress
// tracker reads: progress records (type and three fields), the start of each named action, a tick
// per file, and error texts. The answer to a progress, action or tick message can cancel the run.
namespace zephrakon::platform {

enum class InstallerMessageKind { progress, action_start, action_data, error };

struct InstallerMessage {
    InstallerMessageKind kind = InstallerMessageKind::progress;
    std::array<int, 4> fields{};  // a progress record's fields 1 to 4: type, then three values
    std::string text;             // the action's name, or the error's text
};

inline constexpr int InstallerAnswerContinue = 0;
inline constexpr int InstallerAnswerCancel = 2;

// Called on the thread that runs the install; answers InstallerAnswerContinue or InstallerAnswerCancel.
using InstallerHandler = std::function<int(const InstallerMessage&)>;

// The results, as numbers the setup screens know.
inline constexpr std::uint32_t InstallSucceeded = 0;
inline constexpr std::uint32_t InstallInvalidParameter = 87;
inline constexpr std::uint32_t InstallCancelled = 1602;
inline constexpr std::uint32_t InstallFailed = 1603;
inline constexpr std::uint32_t InstallUnknownProduct = 1605;
inline constexpr std::uint32_t InstallAlreadyRunning = 1618;
inline constexpr std::uint32_t InstallPackageInvalid = 1620;
inline constexpr std::uint32_t InstallNewerVersion = 1638;

// Where an install puts things.
struct InstallPlaces {
    std::filesystem::path install_folder;       // the program files
    std::filesystem::path bin_folder;           // holds the zeph link
    std::filesystem::path applications_folder;  // holds the desktop entry
    std::filesystem::path products_folder;      // holds the product records
    std::filesystem::path staging_root;         // the user's own staging folder for the package copy
};

// ~/.local/lib/zephrakon and ~/.local/bin, or <prefix>/lib/zephrakon and <prefix>/bin;
// $XDG_DATA_HOME (else ~/.local/share)/applications and /zephrakon-installer/products; the staging
// root of user_staging_root. Refused when HOME or the staging root is missing.
[[nodiscard]] base::Result<InstallPlaces> default_install_places(const std::optional<std::filesystem::path>& prefix);

}  // namespace zephrakon::platform
