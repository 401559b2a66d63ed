/*
 * Answers the requests that read and change the web settings, reaching configuration, ports and
 * certificates through the hooks alone. A change is read, checked and stored inside one
 * configuration edit, then the web front is reloaded, and then the answer is put together by the
 * same describe step that serves plain reads.
 */
#include "service/web/web_settings_service.h"

#include <utility>

#include "core/protocol/registry_codes.h"

namespace zephrakon::service {
using namespace core;

WebSettingsService::WebSettingsService(std::unique_ptr<WebSettingsHooks> hooks)
    : hooks_(std::move(hooks))
{
}

WebSettingsView WebSettingsService::describe(const WebSettings& settings, bool test_ports) const
{
    WebSettingsView view;
    view.settings = settings;
    view.in_use = hooks_->current_ports();
    if (test_ports) {
        // Settings that yield no pair of their own are tested as 80 and 443.
        const WebPorts asked = requested_web_ports(settings).value_or(WebPorts{80, 443, false});
        for (const std::uint16_t port : {asked.http_port, asked.https_port}) {
            // A port that nginx itself serves on would look occupied, so it is skipped; this is
            // why `in_use` is filled before the loop.
            if (view.in_use && (port == view.in_use->http_port || port == view.in_use->https_port))
                continue;
            if (hooks_->port_is_free(port))
                continue;
            TakenPort taken{port, hooks_->find_port_owner(port)};
            taken.privileged = !taken.owner && hooks_->port_needs_privilege(port);
            view.taken.push_back(std::move(taken));
        }
    }
    view.certificate_authority = hooks_->certificate_status();
    return view;
}

base::Result<WebSettingsView> WebSettingsService::read_web_settings() const
{
    ZEPH_TRY(const AppConfig config, hooks_->read_config());
    const base::Result<WebSettings> settings = web_settings_from_config(config);
    if (!settings)
        return base::refused(protocol::codes::ConfigUnreadable,
                             "Zephrakon's web settings in config.json can't be used: " + settings.error());
    return describe(*settings, true);
}

base::Result<WebSettingsView> WebSettingsService::set(const WebSettingsChanges& changes)
{
    // Filled by the callback inside the edit and used after it, to tell whether the ports changed.
    WebSettings old_settings;
    WebSettings new_settings;
    const auto change = [&](AppConfig& config) -> base::Result<void> {
        // A "web" object that can't be used is replaced rather than refused.
        base::Result<WebSettings> found = web_settings_from_config(config);
        old_settings = found ? *found : WebSettings{};
        new_settings = old_settings;
        ZEPH_TRY_VOID(apply_web_changes(new_settings, changes));
        write_web_settings(config, new_settings);
        return base::succeeded();
    };
    ZEPH_TRY_VOID(hooks_->edit_config(change));
    // Runs after edit_config has returned, so the registry lock is no longer held and the new
    // settings are already stored.
    hooks_->reload();
    // Ports are probed only when the mode or the requested pair changed; otherwise `taken` stays
    // empty.
    const bool test_ports = old_settings.ports != new_settings.ports ||
        requested_web_ports(old_settings) != requested_web_ports(new_settings);
    return describe(new_settings, test_ports);
}

}  // namespace zephrakon::service
