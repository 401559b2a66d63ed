#pragma once

#include "base/result/result.h"
#include "service/runtimes/manifest.h"

namespace zephrakon::service {

// Where the update checks get the runtime list; the wiring implements it over the runtime service.
// Called on the update service's worker thread.
class ManifestSource {
public:
    virtual ~ManifestSource() = default;

    // A freshly fetched and accepted runtime list, or why there is none.
    [[nodiscard]] virtual base::Result<Manifest> fetch_manifest() = 0;
};

}  // namespace zephrakon::service
