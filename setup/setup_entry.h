#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "setup/install_kind.h"
#include "setup/setup_texts.h"

// The setup of a package: checks it, decides between install, update and reinstall, refuses a
// downgrade, and installs through the package engine. zephrakon_setup_run's body.
namespace zephrakon::setup {

struct SetupRequest {
    std::filesystem::path package;
    std::filesystem::path log;                    // empty for none
    std::optional<std::filesystem::path> prefix;  // the install prefix; ~/.local when none
    bool quiet = false;
};

// Why a setup is refused before anything is installed.
struct SetupRefusal {
    std::string heading;
    std::string body;
    std::uint32_t code = 0;
};

// The refusal for a package of `facts` next to what is installed, if any: a newer version (1638),
// also when the package reuses the installed product's code.
[[nodiscard]] std::optional<SetupRefusal> downgrade_refusal(const std::optional<InstalledProduct>& installed,
                                                            const PackageFacts& facts,
                                                            SetupLanguage language = SetupLanguage::english);

// Has the zeph installed in `install_folder` stop the user's service while it runs ("zeph status"
// answers 0), before its programs are replaced or removed: a service left running would go on
// running the old, deleted programs. True when nothing runs (any more); false, said on the
// standard error, when the service didn't stop.
[[nodiscard]] bool stop_installed_service(const std::filesystem::path& install_folder);

// Runs one setup; its result code. A quiet setup writes its refusal or failure to the standard
// error. Otherwise the setup wizard shows (a refusal on its error page) and the result is the
// window's once it closes; without a display it gives 1603 without installing.
[[nodiscard]] std::uint32_t run_setup(const SetupRequest& request);

}  // namespace zephrakon::setup
