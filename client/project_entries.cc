#include "client/project_entries.h"

#include "client/reply_fields.h"
#include "core/encodings/json_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {
namespace {

namespace keys = core::protocol::keys;

}  // namespace

ProjectEntry read_project_entry(const nlohmann::json& entry)
{
    ProjectEntry read;
    read.name = json_string_or_empty(entry, keys::Name);
    read.path = json_string_or_empty(entry, keys::Path);
    read.address = json_string_or_empty(entry, keys::Address);
    read.php = json_string_or_empty(entry, keys::Php);
    read.node = json_string_or_empty(entry, keys::Node);
    read.python = json_string_or_empty(entry, keys::Python);
    read.database_name = json_string_or_empty(entry, keys::DatabaseName);
    read.command = json_string_or_empty(entry, keys::Command);
    read.on = json_true(entry, keys::On);
    read.keep_running = json_true(entry, keys::KeepRunning);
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
