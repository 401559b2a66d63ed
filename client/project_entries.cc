#include "client/project_entries.h"

#include "base/encodings/json_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {

namespace keys = core::protocol::keys;

ProjectEntry read_project_entry(const nlohmann::json& entry)
{
    ProjectEntry read;
    read.name = base::text_or_empty(entry, keys::Name);
    read.path = base::text_or_empty(entry, keys::Path);
    read.address = base::text_or_empty(entry, keys::Address);
    read.php = base::text_or_empty(entry, keys::Php);
    read.node = base::text_or_empty(entry, keys::Node);
    read.python = base::text_or_empty(entry, keys::Python);
    read.database_name = base::text_or_empty(entry, keys::DatabaseName);
    read.command = base::text_or_empty(entry, keys::Command);
    read.on = base::bool_member(entry, keys::On).value_or(false);
    read.keep_running = base::bool_member(entry, keys::KeepRunning).value_or(false);
    read.has_database = base::member(entry, keys::Database) != nullptr;
    read.condition = read_project_condition(entry);
    return read;
}

std::optional<std::vector<ProjectEntry>> read_project_entries(const nlohmann::json& result)
{
    const nlohmann::json* projects = base::array_member(result, keys::Projects);
    if (projects == nullptr)
        return std::nullopt;
    std::vector<ProjectEntry> entries;
    entries.reserve(projects->size());
    for (const auto& entry : *projects)
        entries.push_back(read_project_entry(entry));
    return entries;
}

RenamedProject read_renamed_project(const nlohmann::json& result)
{
    RenamedProject read;
    read.entry = read_project_entry(result);
    read.old_path = base::text_or_empty(result, keys::OldPath);
    read.old_database_name = base::text_or_empty(result, keys::OldDatabaseName);
    const nlohmann::json* wants = base::object_member(result, keys::Wants);
    read.database = read.entry.has_database || (wants != nullptr && wants->contains(keys::Database));
    return read;
}

bool read_database_dropped(const nlohmann::json& result)
{
    return base::bool_member(result, keys::DatabaseDropped).value_or(false);
}

nlohmann::json projects_list_json(const nlohmann::json& result)
{
    const nlohmann::json* projects = base::member(result, keys::Projects);
    return nlohmann::json{{std::string(keys::Projects), projects != nullptr ? *projects : nlohmann::json(nullptr)}};
}

}  // namespace zephrakon::client
