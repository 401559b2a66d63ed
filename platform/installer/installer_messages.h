#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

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

}  // namespace zephrakon::platform
