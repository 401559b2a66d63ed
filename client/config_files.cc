/*
 * Takes the path out of a configuration reply, reading anything but a text as empty.
 */
#include "client/config_files.h"

#include "base/encodings/json_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {

std::string read_config_file_path(const nlohmann::json& result)
{
    return base::text_or_empty(result, core::protocol::keys::Path);
}

}  // namespace zephrakon::client
