#pragma once

#include <filesystem>
#include <functional>

#include "window/uninstall/uninstall_answer.h"
#include "window/uninstall/uninstall_data.h"

// The removal's last slow step, once the user chose: the service of this instance quits, the
// login entries go, then the chosen categories of the data folder. The projects folder and every
// registered project stay, wherever they are. Blocks the calling thread; touches no window.
namespace zephrakon::window {

// Stops before deleting anything when the service or a runtime still runs after a minute
// (`stopped` false) or when config.json can't be read (it says where the projects are). `stopped`
// is called once nothing of the data folder runs any more, before anything is deleted.
[[nodiscard]] UninstallAnswer clean_step(UninstallTicks ticks, const std::filesystem::path& data_folder,
                                         const std::function<void()>& stopped = {});

}  // namespace zephrakon::window
