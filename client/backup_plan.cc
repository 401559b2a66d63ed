#include "client/backup_plan.h"

#include "base/encodings/json_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {

using nlohmann::json;
namespace keys = core::protocol::keys;

namespace {

void read_plan_parts(const json& result, BackupPlan& plan)
{
    if (const json* folders = base::array_member(result, keys::Folders)) {
        for (const json& folder : *folders) {
            std::string name = base::text_or_empty(folder, keys::Name);
            if (!name.empty())
                plan.folders.push_back({std::move(name), base::uint64_member(folder, keys::Bytes).value_or(0)});
        }
    }
    if (const json* database = base::object_member(result, keys::Database)) {
        std::string name = base::text_or_empty(*database, keys::Name);
        if (!name.empty()) {
            plan.database = std::move(name);
            plan.database_bytes = base::uint64_member(*database, keys::Bytes).value_or(0);
        }
    }
}

}  // namespace

std::optional<BackupPlan> read_backup_plan(const json& result)
{
    BackupPlan plan;
    plan.name = base::text_or_empty(result, keys::Name);
    if (plan.name.empty())
        return std::nullopt;
    plan.bytes = base::uint64_member(result, keys::Bytes).value_or(0);
    plan.complete = base::bool_member(result, keys::Complete).value_or(true);
    plan.default_file = base::text_or_empty(result, keys::DefaultFile);
    read_plan_parts(result, plan);
    return plan;
}

}  // namespace zephrakon::client
