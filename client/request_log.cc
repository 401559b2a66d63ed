#include "client/request_log.h"

#include "core/encodings/json_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {

namespace keys = core::protocol::keys;

std::vector<RequestLogEntry> read_request_log_entries(const nlohmann::json& result)
{
    std::vector<RequestLogEntry> entries;
    const nlohmann::json* list = core::array_member(result, keys::Entries);
    if (list == nullptr)
        return entries;
    entries.reserve(list->size());
    for (const auto& element : *list)
        entries.push_back({core::uint64_member(element, keys::T), core::uint64_member(element, keys::Status),
                           core::uint64_member(element, keys::Ms), core::text_or_empty(element, keys::Method),
                           core::text_or_empty(element, keys::Uri)});
    return entries;
}

}  // namespace zephrakon::client
