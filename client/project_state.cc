#include "client/project_state.h"

#include <string_view>

#include "base/encodings/json_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {
namespace {

namespace keys = core::protocol::keys;

constexpr std::string_view Ready = "ready";
constexpr std::string_view Off = "off";
constexpr std::string_view NeedsDownload = "needs_download";
constexpr std::string_view FailedState = "failed";
constexpr std::string_view RunningState = "running";
constexpr std::string_view Starting = "starting";
constexpr std::string_view ApacheWeb = "apache";

// A ready project by its "run": an empty one reports no server at all, so it is on and no more.
ProjectState ready_state(std::string_view run)
{
    if (run.empty())
        return ProjectState::on;
    if (run == FailedState)
        return ProjectState::failed;
    if (run == RunningState)
        return ProjectState::running;
    if (run == Starting)
        return ProjectState::starting;
    return ProjectState::sleeping;
}

ProjectServer failed_server(const nlohmann::json& entry)
{
    if (base::text_or_empty(entry, keys::Web) == ApacheWeb)
        return ProjectServer::apache;
    if (!base::text_or_empty(entry, keys::Node).empty() || !base::text_or_empty(entry, keys::Python).empty())
        return ProjectServer::app;
    return ProjectServer::php;
}

ProjectState state_of(const nlohmann::json& entry)
{
    const std::string state = base::text_or_empty(entry, keys::State);
    if (state == Ready)
        return ready_state(base::text_or_empty(entry, keys::Run));
    if (state == Off)
        return ProjectState::off;
    if (state == NeedsDownload)
        return ProjectState::needs_download;
    return ProjectState::problem;
}

}  // namespace

ProjectCondition read_project_condition(const nlohmann::json& entry)
{
    ProjectCondition condition;
    condition.state = state_of(entry);
    condition.server = failed_server(entry);
    condition.missing = missing_runtimes_text(entry);
    condition.problem = base::text_or_empty(entry, keys::Problem);
    condition.error = base::text_or_empty(entry, keys::Error);
    condition.run = base::text_or_empty(entry, keys::Run);
    return condition;
}

std::string missing_runtimes_text(const nlohmann::json& entry)
{
    std::string text;
    const nlohmann::json* found = base::array_member(entry, keys::Missing);
    if (found == nullptr)
        return text;
    bool first = true;
    for (const auto& item : *found) {
        if (!item.is_string())
            continue;
        if (!first)
            text += ", ";
        text += item.get_ref<const std::string&>();
        first = false;
    }
    return text;
}

}  // namespace zephrakon::client
