/*
 * Reads the shared sites' replies into records: the settings with their folders, and the database
 * login. read_shared_settings takes the outer members itself and lets read_status fill further
 * fields of the same record from the nested status object. Without that object those fields keep
 * their defaults.
 */
#include "client/shared_sites.h"

#include "base/encodings/json_members.h"
#include "client/reply_members.h"
#include "core/protocol/keys.h"

namespace zephrakon::client {
namespace {

using nlohmann::json;
namespace keys = core::protocol::keys;

SharedFolder read_folder(const json& folder)
{
    return SharedFolder{base::text_or_empty(folder, keys::Name), base::text_or_empty(folder, keys::Kind),
                        present_text(folder, keys::Clash), base::bool_member(folder, keys::Host).value_or(false)};
}

void read_status(const json& status, SharedSettings& read)
{
    read.address = base::text_or_empty(status, keys::Address);
    read.run = base::text_or_empty(status, keys::Run);
    read.state = base::text_or_empty(status, keys::State);
    if (const json* missing = base::member(status, keys::Missing)) {
        // Made before the type check: a "missing" that is no array gives an empty list, an absent
        // one gives no list.
        read.missing.emplace();
        // Elements that aren't text are kept as JSON text, 7 as "7" and null as "null", so the
        // list keeps its length.
        if (missing->is_array())
            for (const json& text : *missing)
                read.missing->push_back(text.is_string() ? text.get<std::string>() : text.dump());
    }
    read.problem = present_text(status, keys::Problem);
}

}  // namespace

SharedSettings read_shared_settings(const json& result)
{
    SharedSettings read;
    read.on = base::bool_member(result, keys::On).value_or(false);
    // A mistyped "dir" gives no value, while a mistyped "php" gives empty text and so isn't taken
    // for the absent one that means the newest.
    read.dir = text_if_string(result, keys::Dir);
    read.php = present_text(result, keys::Php);
    read.web = base::text_or_empty(result, keys::Web);
    read.database = present_text(result, keys::Database);
    if (const json* status = base::object_member(result, keys::Status))
        read_status(*status, read);
    if (const json* folders = base::array_member(result, keys::Folders))
        for (const json& folder : *folders)
            read.folders.push_back(read_folder(folder));
    return read;
}

SharedLogin read_shared_login(const json& result)
{
    SharedLogin read;
    read.host = base::text_or_empty(result, keys::Host);
    read.port = base::int64_member_wrapped(result, keys::Port).value_or(0);
    read.user = base::text_or_empty(result, keys::User);
    read.password = base::text_or_empty(result, keys::Password);
    read.database = base::text_or_empty(result, keys::Database);
    read.prefix = base::text_or_empty(result, keys::Prefix);
    return read;
}

}  // namespace zephrakon::client
