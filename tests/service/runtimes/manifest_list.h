#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "service/runtimes/update_service.h"

// A runtime list source for the update service that answers with whatever the test's function
// gives: a list of the test's own, or one fetched as the test arranges.
namespace zephrakon::test {

class ManifestList final : public service::ManifestSource {
public:
    explicit ManifestList(std::function<base::Result<service::Manifest>()> fetch)
        : fetch_(std::move(fetch))
    {
    }
    base::Result<service::Manifest> fetch_manifest() override { return fetch_(); }

private:
    std::function<base::Result<service::Manifest>()> fetch_;
};

inline std::unique_ptr<service::ManifestSource> manifest_list(std::function<base::Result<service::Manifest>()> fetch)
{
    return std::make_unique<ManifestList>(std::move(fetch));
}

}  // namespace zephrakon::test
