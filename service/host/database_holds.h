#pragma once

#include <string>

#include "service/database/database_service.h"

// What a rename or removal calls to keep database work away from the project meanwhile; the
// wiring implements it over the database service.
namespace zephrakon::service {

class DatabaseHolds {
public:
    virtual ~DatabaseHolds() = default;

    // Keeps logins and other database work away from project `name` until the hold ends.
    [[nodiscard]] virtual ProjectHold hold(const std::string& name, HoldReason reason) = 0;
};

}  // namespace zephrakon::service
