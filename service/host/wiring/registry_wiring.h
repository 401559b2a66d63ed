#pragma once

#include <filesystem>

// The settings file's store and the services over it: the registry, the PHP and MariaDB settings,
// the shared sites, the projects folder and the runtime defaults.
namespace zephrakon::service {

struct Service;

// Makes them for the data folder.
void make_registry(Service& service, const std::filesystem::path& data_folder);

}  // namespace zephrakon::service
