/*
 * Turns the JSON of a runtimes.list result into plain records, and carries a list fetched earlier
 * over to a reply that lacks one. Each member is read with its own fallback, so a partial reply
 * gives a partly filled record. The members beside the nested list object are read first, because
 * a missing list object ends the reading early. A reader that refreshes reads the new reply and
 * then passes it with its earlier listing to keep_runtime_list.
 */
#include "client/runtime_replies.h"

#include "base/encodings/json_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {
namespace {

using nlohmann::json;
namespace keys = core::protocol::keys;

// The result refers into `object` or to a static empty array, so a loop may run over it directly
// as long as `object` lives.
const json& array_or_empty(const json& object, std::string_view key)
{
    static const json empty = json::array();
    const json* array = base::array_member(object, key);
    return array != nullptr ? *array : empty;
}

AvailableRuntime read_available(const json& entry)
{
    // Filled by position: the order must stay that of the struct's fields, since swapped strings
    // would still compile.
    return AvailableRuntime{base::text_or_empty(entry, keys::Name), base::text_or_empty(entry, keys::Version),
                            base::text_or_empty(entry, keys::Variant),
                            base::uint64_member(entry, keys::Size).value_or(0),
                            base::bool_member(entry, keys::Installed).value_or(false)};
}

}  // namespace

std::map<std::string, std::string> read_runtime_defaults(const json& result)
{
    return base::text_map_member(result, keys::Defaults);
}

RuntimeListing read_runtime_listing(const json& result)
{
    RuntimeListing read;
    for (const json& runtime : array_or_empty(result, keys::Installed))
        read.installed.push_back(
            InstalledRuntime{base::text_or_empty(runtime, keys::Name), base::text_or_empty(runtime, keys::Folder),
                             base::text_or_empty(runtime, keys::Path), base::text_or_empty(runtime, keys::Version),
                             base::text_or_empty(runtime, keys::Variant), base::text_list_member(runtime, keys::UsedBy),
                             base::text_or_empty(runtime, keys::License)});
    read.list_error = base::text_or_empty(result, keys::ListError);
    read.platform = base::text_or_empty(result, keys::Platform);
    for (const json& entry : array_or_empty(result, keys::Available))
        read.available.push_back(read_available(entry));
    read.defaults = read_runtime_defaults(result);
    if (const json* phpmyadmin = base::object_member(result, keys::PhpMyAdmin))
        read.phpmyadmin = read_phpmyadmin_state(*phpmyadmin);
    // Only the object's presence counts: an empty one sets has_list too, with sequence 0. The
    // offered versions above come from the result itself, not from this object.
    const json* list = base::object_member(result, keys::List);
    read.has_list = list != nullptr;
    if (list == nullptr)
        return read;
    read.sequence = base::int64_member_wrapped(*list, keys::Sequence).value_or(0);
    read.expires = base::text_or_empty(*list, keys::Expires);
    // The type is checked first because get<std::string> throws on a value that isn't text.
    for (const json& warning : array_or_empty(*list, keys::Warnings))
        if (warning.is_string())
            read.warnings.push_back(warning.get<std::string>());
    return read;
}

RuntimeListing keep_runtime_list(const RuntimeListing& previous, RuntimeListing reply)
{
    if (reply.has_list || !previous.has_list)
        return reply;
    // Set so that the merged listing can be the next call's `previous`. If the list of sequence 7
    // is followed by two replies without one, both merges still give 7, with the installed
    // runtimes, platform and defaults of the newest reply.
    reply.has_list = true;
    reply.sequence = previous.sequence;
    reply.expires = previous.expires;
    reply.warnings = previous.warnings;
    reply.available = previous.available;
    reply.list_error.clear();
    return reply;
}

PhpMyAdminState read_phpmyadmin_state(const json& phpmyadmin)
{
    PhpMyAdminState state;
    if (!phpmyadmin.is_object())
        return state;
    state.version = base::text_or_empty(phpmyadmin, keys::Version);
    state.address = base::text_or_empty(phpmyadmin, keys::Address);
    state.name_taken = base::bool_member(phpmyadmin, keys::NameTaken).value_or(false);
    state.missing = base::text_list_member(phpmyadmin, keys::Missing);
    state.problem = base::text_or_empty(phpmyadmin, keys::Problem);
    return state;
}

}  // namespace zephrakon::client
