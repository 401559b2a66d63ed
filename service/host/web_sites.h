#pragma once

#include "service/web/web_status.h"

// The web front as the project changes and the requests that show its sites call it; the wiring
// implements it over the web service once that exists. Without one there is no web front to ask.
namespace zephrakon::service {

class WebSites {
public:
    virtual ~WebSites() = default;

    // Serves the registry as it is saved now; the web front's status after it.
    [[nodiscard]] virtual WebStatus reload() = 0;
    // The web front's status.
    [[nodiscard]] virtual WebStatus status() = 0;
};

}  // namespace zephrakon::service
