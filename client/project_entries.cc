#include "client/project_entries.h"

#include "core/encodings/json_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {
namespace {

namespace keys = core::protocol::keys;

}  // namespace

ProjectEntry read_project_entry(const nlohmann::json& entry)
{
    ProjectEntry read;
    read.name = core::text_or_empty(entry, keys::Name);
    read.path = core::text_or_empty(entry, keys::Path);
    read.address = core::text_or_empty(entry, keys::Address);
    read.php = core::text_or_empty(entry, keys::Php);
    read.node = core::text_or_empty(entry, keys::Node);
    read.python = core::text_or_empty(entry, keys::Python);
    read.database_name = core::text_or_empty(entry, keys::DatabaseName);
    read.command = core::text_or_empty(entry, keys::Command);
    read.on = core::bool_member(entry, keys::On).value_or(false);
    read.keep_running = core::bool_member(entry, keys::KeepRunning).value_or(false);
    read.condition = read_project_condition(entry);
    return read;
}

std::optional<std::vector<ProjectEntry>> read_project_entries(const nlohmann::json& result)
{
    const nlohmann::json* projects = core::array_member(result, keys::Projects);
    if (projects == nullptr)
        return std::nullopt;
    std::vector<ProjectEntry> entries;
    entries.reserve(projects->size());
    for (const auto& entry : *projects)
        entries.push_back(read_project_entry(entry));
    return entries;
}

}  // namespace zephrakon::client
