/*
 * Reads the installed and the available builds through one shared loop, and notes beside them
 * whether the list itself was there. Both arrays are read whatever has_list says, so installed
 * builds can show up without a list.
 */
#include "client/runtime_offers.h"

#include "base/encodings/json_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {
namespace {

namespace keys = core::protocol::keys;

std::vector<RuntimeBuild> read_builds(const nlohmann::json& result, std::string_view key)
{
    std::vector<RuntimeBuild> builds;
    const nlohmann::json* list = base::array_member(result, key);
    if (list == nullptr)
        return builds;
    builds.reserve(list->size());
    for (const auto& entry : *list) {
        RuntimeBuild build;
        build.name = base::text_or_empty(entry, keys::Name);
        build.version = base::text_or_empty(entry, keys::Version);
        build.variant = base::text_or_empty(entry, keys::Variant);
        // An empty variant alone can't tell a plain build from a mistyped one: a missing member or
        // "" gives false here, while a number such as 5 gives true.
        build.odd_variant = base::member(entry, keys::Variant) != nullptr && !base::text_member(entry, keys::Variant);
        build.size = base::uint64_member(entry, keys::Size);
        builds.push_back(std::move(build));
    }
    return builds;
}

}  // namespace

RuntimeOffers read_runtime_offers(const nlohmann::json& result)
{
    RuntimeOffers read;
    read.has_list = base::object_member(result, keys::List) != nullptr;
    read.list_error = base::text_or_empty(result, keys::ListError);
    read.installed = read_builds(result, keys::Installed);
    read.available = read_builds(result, keys::Available);
    return read;
}

}  // namespace zephrakon::client
