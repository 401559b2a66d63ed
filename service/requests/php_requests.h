#pragma once

#include <string>

#include "core/protocol/request.h"

namespace zephrakon::service {
using namespace core;

struct Service;

// php.get, php.set, php.custom_ini and php.final_ini: the PHP settings of one series, through the
// registry. After a saved php.set the web front reloads so the pools get the new php.ini; its
// outcome doesn't change the reply. `no_data_folder` without a data folder.
[[nodiscard]] std::string php_request(Service& service, const protocol::Request& request);

}  // namespace zephrakon::service
