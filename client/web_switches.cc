#include "client/web_switches.h"

#include "core/protocol/keys.h"

namespace zephrakon::client::requests {

namespace keys = core::protocol::keys;

Request https_change(bool on)
{
    return web_settings_change({{std::string(keys::Https), on}});
}

Request shared_https_change(bool on)
{
    return web_settings_change({{std::string(keys::SharedHttps), on}});
}

}  // namespace zephrakon::client::requests
