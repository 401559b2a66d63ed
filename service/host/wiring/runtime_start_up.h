#pragma once

#include <filesystem>
#include <memory>

#include "service/runtimes/http_transport.h"
#include "service/runtimes/runtime_service.h"
#include "service/runtimes/update_service.h"

// The runtime and update services as the start-up makes them: only with a data folder, both on
// the one shared HTTPS transport.
namespace zephrakon::service {

// The shared transport; empty when libcurl can't be set up (downloads are then unavailable).
[[nodiscard]] std::shared_ptr<HttpTransport> make_transport();

// The runtime service over `data_folder` with this build's platform, release addresses, trusted
// keys and built-in templates.
[[nodiscard]] std::unique_ptr<RuntimeService> make_runtimes(const std::filesystem::path& data_folder,
                                                            std::shared_ptr<HttpTransport> transport);

// The update service's options as make_updates fills them, all but the runtime list's source:
// the first check waits ZEPHRAKON_UPDATE_DELAY as the service's other settings read it.
[[nodiscard]] UpdateServiceOptions update_service_options(const std::filesystem::path& data_folder);

// The update service over `data_folder`, which takes its runtime list from `runtimes` (refreshed)
// and waits ZEPHRAKON_UPDATE_DELAY before its first check. Not started.
[[nodiscard]] std::unique_ptr<UpdateService> make_updates(const std::filesystem::path& data_folder,
                                                          RuntimeService& runtimes,
                                                          std::shared_ptr<HttpTransport> transport);

}  // namespace zephrakon::service
