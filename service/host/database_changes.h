#pragma once

#include <optional>

#include "base/result/result.h"
#include "core/settings/app_config.h"

// The database side as the project changes call it after a change of the registry; the wiring
// implements it over the database service.
namespace zephrakon::service {

class DatabaseChanges {
public:
    virtual ~DatabaseChanges() = default;

    // Brings the database servers in line with the registry as it is saved now.
    virtual void reconcile() = 0;
    // Drops the database, login and secret of `project` (its record as registered), which is
    // about to be unregistered: whether a database was dropped, or the refusal.
    [[nodiscard]] virtual base::Result<bool> drop(const core::Project& project) = 0;
};

}  // namespace zephrakon::service
