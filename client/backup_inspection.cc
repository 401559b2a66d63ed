#include "client/backup_inspection.h"

#include "base/encodings/json_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {

using nlohmann::json;
namespace keys = core::protocol::keys;

BackupVersions read_backup_versions(const json& versions)
{
    return BackupVersions{base::text_or_empty(versions, keys::Php), base::text_or_empty(versions, keys::Database),
                          base::text_or_empty(versions, keys::Node), base::text_or_empty(versions, keys::Python)};
}

BackupInspection read_backup_inspection(const json& result)
{
    BackupInspection read;
    read.made_here = base::bool_member(result, keys::MadeHere).value_or(false);
    const json* left_out = base::array_member(result, keys::LeftOut);
    read.left_out = left_out != nullptr && !left_out->empty();
    read.has_database = base::bool_member(result, keys::Database).value_or(false);
    read.date = base::text_or_empty(result, keys::Date);
    return read;
}

}  // namespace zephrakon::client
