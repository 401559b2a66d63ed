/*
 * Copies the shared sites settings from a reply into a display record, with empty text for absent
 * values and loaded set to tell it from a default record.
 */
#include "window/projects/shared_sites_info.h"

#include "client/shared_sites.h"

namespace zephrakon::window {

SharedSitesInfo read_shared_reply(const nlohmann::json& result)
{
    client::SharedSettings read = client::read_shared_settings(result);
    SharedSitesInfo shared;
    shared.loaded = true;
    shared.on = read.on;
    shared.dir = read.dir.value_or("");
    shared.php = read.php.value_or("");
    // Anything but "nginx" becomes "apache", so the field holds one of two values.
    shared.web = read.web == "nginx" ? "nginx" : "apache";
    shared.database = read.database.value_or("");
    shared.address = std::move(read.address);
    shared.run = std::move(read.run);
    shared.state = std::move(read.state);
    for (std::string& missing : read.missing.value_or(std::vector<std::string>()))
        if (!missing.empty())
            shared.missing.push_back(std::move(missing));
    shared.problem = read.problem.value_or("");
    return shared;
}

}  // namespace zephrakon::window
