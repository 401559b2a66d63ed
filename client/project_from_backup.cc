#include "client/project_from_backup.h"

#include "base/encodings/json_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {

using nlohmann::json;
namespace keys = core::protocol::keys;

ProjectFromBackup read_project_from_backup(const json& result)
{
    return ProjectFromBackup{base::text_or_empty(result, keys::Name), base::text_or_empty(result, keys::Folder)};
}

}  // namespace zephrakon::client
