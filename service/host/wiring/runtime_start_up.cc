/*
 * Builds the runtime and update services from the data folder, this build's constants and a shared
 * transport. The update service gets its runtime list through a small adapter over the runtime
 * service, so the runtime service has to be made first and live longer. Nothing is started here.
 */
#include "service/host/wiring/runtime_start_up.h"

#include "core/projects/builtin_templates.h"
#include "core/settings/data_folder.h"
#include "core/version/product_version.h"
#include "service/host/wiring/environment_settings.h"
#include "service/runtimes/app_package.h"
#include "service/runtimes/curl_transport.h"
#include "service/runtimes/release_settings.h"

namespace zephrakon::service {
using namespace core;

namespace {

constexpr std::int64_t ListRetryDelayMs = 3000;
constexpr std::int32_t ListLifetimeMinutes = 60;
// One day in milliseconds: 24 * 60 * 60 * 1000.
constexpr std::int64_t UpdateIntervalMs = 86'400'000;

// The update checks' runtime list: the runtime service's, refreshed.
class RuntimeManifests final : public ManifestSource {
public:
    explicit RuntimeManifests(RuntimeService& runtimes)
        : runtimes_(runtimes)
    {
    }
    // Goes through the runtime service, so the update checks need no list address or keys of their
    // own.
    base::Result<Manifest> fetch_manifest() override { return runtimes_.fetch_manifest_for_updates(); }

private:
    RuntimeService& runtimes_;  // outlives the update service, which stops first
};

}  // namespace

std::shared_ptr<HttpTransport> make_transport()
{
    return make_curl_transport(tls_ca_file());
}

std::unique_ptr<RuntimeService> make_runtimes(const std::filesystem::path& data_folder,
                                              std::shared_ptr<HttpTransport> transport)
{
    RuntimeServiceOptions options;
    options.data_folder = data_folder;
    options.platform = std::string(platform_tag());
    options.trusted_keys = trusted_list_keys();
    const RuntimeListAddresses addresses = runtime_list_addresses();
    options.list_url = addresses.list_url;
    options.signature_url = addresses.signature_url;
    options.retry_delay_ms = ListRetryDelayMs;
    options.cache_minutes = ListLifetimeMinutes;
    options.builtin_templates = std::string(builtin_templates_json());
    // The transport is a shared pointer taken by value: the move hands over this call's share, and
    // the caller's copy stays usable for the update service.
    return std::make_unique<RuntimeService>(std::move(options), std::move(transport));
}

UpdateServiceOptions update_service_options(const std::filesystem::path& data_folder)
{
    UpdateServiceOptions options;
    options.data_folder = data_folder;
    options.version = std::string(core::product_version());
    options.platform = std::string(AppPlatform);
    // Reads the environment again at each call. The setting is already in milliseconds here: a
    // variable of "5" gives 5000, and an unset one 60000.
    options.first_delay_ms = environment_settings().update_delay.count();
    options.repeat_ms = UpdateIntervalMs;
    return options;
}

std::unique_ptr<UpdateService> make_updates(const std::filesystem::path& data_folder, RuntimeService& runtimes,
                                            std::shared_ptr<HttpTransport> transport)
{
    UpdateServiceOptions options = update_service_options(data_folder);
    // Set here because only this function has the runtime service at hand. The options own the
    // adapter and carry it into the update service; runtimes itself stays the caller's.
    options.manifests = std::make_unique<RuntimeManifests>(runtimes);
    return std::make_unique<UpdateService>(std::move(options), std::move(transport));
}

}  // namespace zephrakon::service
