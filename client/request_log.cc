/*
 * Turns the array of a log result into records, one per element and in the same order; an element
 * with unreadable members still gives a record instead of being dropped.
 */
#include "client/request_log.h"

#include "base/encodings/json_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {

namespace keys = core::protocol::keys;

std::vector<RequestLogEntry> read_request_log_entries(const nlohmann::json& result)
{
    std::vector<RequestLogEntry> entries;
    const nlohmann::json* list = base::array_member(result, keys::Entries);
    // A missing array and an empty one look the same to the caller.
    if (list == nullptr)
        return entries;
    entries.reserve(list->size());
    for (const auto& element : *list)
        entries.push_back({base::uint64_member(element, keys::T), base::uint64_member(element, keys::Status),
                           base::uint64_member(element, keys::Ms), base::text_or_empty(element, keys::Method),
                           base::text_or_empty(element, keys::Uri)});
    return entries;
}

}  // namespace zephrakon::client
