/*
 * Turns the runtime service's listing into JSON: the installed runtimes, the ones on offer and a
 * summary of the list they come from. The users of an install are looked up by a key made of
 * runtime name and folder name, so the map passed in must be keyed the same way. The caller
 * decides whether users appear at all by passing the map or null.
 */
#include "service/host/requests/runtime_answers.h"

#include "core/encodings/text_paths.h"
#include "core/protocol/keys.h"
#include "service/runtimes/utc_time.h"

namespace zephrakon::service {
using namespace core;

namespace {

using nlohmann::json;
namespace keys = protocol::keys;

json installed_json(const InstalledRuntime& runtime, const InstalledRuntimeUsers* users)
{
    // The last part of the path serves both as the folder member and as half of the lookup key.
    const std::string folder = path_to_utf8(runtime.folder.filename());
    json entry{
        {keys::Name, runtime.name},
        {keys::Version, runtime.version},
        {keys::Variant, runtime.variant},
        {keys::Platform, runtime.platform},
        {keys::License, runtime.license},
        {keys::Folder, folder},
        {keys::Path, path_to_utf8(runtime.folder)},
    };
    // Null leaves used_by out altogether, while a map without this install gives an empty array:
    // "not asked" and "nobody" stay apart.
    if (users != nullptr)
        entry[keys::UsedBy] = users_of(*users, runtime.name, folder);
    return entry;
}

json offered_json(const OfferedRuntime& entry)
{
    return json{
        {keys::Name, entry.name}, {keys::Version, entry.version}, {keys::Variant, entry.variant},
        {keys::Size, entry.size}, {keys::License, entry.license}, {keys::Installed, entry.installed},
    };
}

}  // namespace

std::vector<std::string> users_of(const InstalledRuntimeUsers& users, const std::string& name,
                                  const std::string& folder)
{
    // For name "php" and folder "8.4.1" the key is "php/8.4.1". Using find leaves the map
    // unchanged when there is no such key.
    const auto used = users.find(name + "/" + folder);
    return used != users.end() ? used->second : std::vector<std::string>();
}

json runtime_list_json(const RuntimeListing& listing, const InstalledRuntimeUsers* users)
{
    json installed = json::array();
    for (const InstalledRuntime& runtime : listing.installed)
        installed.push_back(installed_json(runtime, users));
    json available = json::array();
    for (const OfferedRuntime& entry : listing.available)
        available.push_back(offered_json(entry));
    json answer{
        {keys::Platform, listing.platform},
        {keys::Installed, std::move(installed)},
        {keys::Available, std::move(available)},
    };
    // Two layers are unwrapped here: the outer one says whether there is a list at all, the inner
    // one whether it could be had. No list adds no member, and a failed one adds null with its
    // error.
    if (!listing.list)
        return answer;
    if (!*listing.list) {
        answer[keys::List] = nullptr;
        answer[keys::ListError] = listing.list->error();
        return answer;
    }
    const RuntimeListSummary& list = **listing.list;
    answer[keys::List] = json{
        {keys::Sequence, list.sequence},
        {keys::Expires, iso_time(list.expires)},
        {keys::Key, list.key_id},
        {keys::Warnings, list.warnings},
    };
    return answer;
}

}  // namespace zephrakon::service
