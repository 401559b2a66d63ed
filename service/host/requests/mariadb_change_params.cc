/*
 * Turns the params of a MariaDB settings change into one change object, or into a refusal at the
 * first fault. Nothing is applied here, and a refusal never comes with half-read changes.
 */
#include "service/host/requests/mariadb_change_params.h"

#include <cstdint>
#include <string>

#include "core/mariadb/mariadb_options.h"
#include "core/protocol/keys.h"
#include "core/protocol/params.h"
#include "service/host/requests/setting_params.h"

namespace zephrakon::service {
using namespace core;

using nlohmann::json;
namespace keys = protocol::keys;

base::Result<MariadbSeriesChanges> read_mariadb_changes(const json& params)
{
    const json& ini = protocol::member_or_null(params, keys::Ini);
    if (!ini.is_null() && !ini.is_object())
        return bad_setting("ini is an object such as {\"max_connections\": \"300\"}");
    MariadbSeriesChanges changes;
    if (params.contains(keys::Port)) {
        const json& port = params[std::string(keys::Port)];
        // The type test comes first, so 3306.0 or text never reaches get. Reading 64 bits lets
        // 70000 fail the range; cut to 16 bits it would pass as 4464.
        const bool number =
            port.is_number_integer() && port.get<std::int64_t>() >= 1024 && port.get<std::int64_t>() <= 65535;
        if (!port.is_null() && !number)
            return bad_setting("port: a number from 1024 to 65535");
        // Null gets here with number false and stores an empty optional, while 3307 stores 3307;
        // the range check makes the narrowing lossless.
        changes.port =
            number ? std::optional<std::uint16_t>(static_cast<std::uint16_t>(port.get<std::int64_t>())) : std::nullopt;
    }
    if (params.contains(keys::KeepRunning)) {
        const json& keep_running = params[std::string(keys::KeepRunning)];
        if (!keep_running.is_boolean())
            return bad_setting("keep_running is true or false");
        changes.keep_running = keep_running.get<bool>();
    }
    // The JSON library keeps object members in byte order of their names.
    if (ini.is_object()) {
        for (const auto& [name, value] : ini.items()) {
            ZEPH_TRY_VOID(read_text_setting(name, value, check_option_name, check_option_value, changes.ini));
        }
    }
    return changes;
}

}  // namespace zephrakon::service
