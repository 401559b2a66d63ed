#pragma once

#include <string>

#include "service/web/web_service.h"

// What a rename calls to keep a project's site off the web while its folder moves; the wiring
// implements it over the web service.
namespace zephrakon::service {

class WebHolds {
public:
    virtual ~WebHolds() = default;

    // Keeps the site of project `name` off the web until the hold ends.
    [[nodiscard]] virtual NameHold hold_name(const std::string& name) = 0;
};

}  // namespace zephrakon::service
