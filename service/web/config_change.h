#pragma once

#include <functional>

#include "base/result/result.h"
#include "core/settings/app_config.h"

namespace zephrakon::service {

// A change the web settings make to config.json in memory under the registry's lock: nothing is
// saved when it is refused.
using ConfigChange = std::function<base::Result<void>(core::AppConfig&)>;

}  // namespace zephrakon::service
