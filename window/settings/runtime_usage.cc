#include "window/settings/runtime_usage.h"

#include "core/encodings/text_direction.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

namespace {

void append(std::string& text, std::string_view part)
{
    if (!text.empty())
        text += " · ";
    text += part;
}

}  // namespace

RuntimeUsage used_by_texts(const std::vector<std::string>& used_by, UiLanguage language)
{
    RuntimeUsage out;
    std::size_t projects = 0;
    bool shared = false;
    std::string users;
    for (const auto& name : used_by) {
        std::string listed;
        if (name == "_shared") {
            shared = true;
            listed = ui_text(language, UiTextId::shared_shared_sites);
        } else {
            if (name != "Zephrakon")
                ++projects;
            listed = is_rtl(language) ? core::isolate_direction(name) : name;
        }
        if (!users.empty())
            users += ", ";
        users += listed;
    }
    out.users = std::move(users);
    if (projects == 1)
        out.usage = ui_text(language, UiTextId::n1_project);
    else if (projects > 1)
        out.usage = ui_text_format(language, UiTextId::runtimes_projects, {std::to_string(projects)});
    if (shared)
        append(out.usage, ui_text(language, UiTextId::shared_shared_sites));
    return out;
}

std::string database_port_text(const std::vector<client::DatabaseServer>& databases, std::string_view version,
                               UiLanguage language)
{
    for (const auto& server : databases) {
        if (server.version != version)
            continue;
        auto port = server.port;
        if (port < 1 || port > 65535)
            return {};
        bool running = server.state == "running";
        return ui_text_format(language, running ? UiTextId::running_port : UiTextId::runtimes_port,
                              {std::to_string(port)});
    }
    return {};
}

std::string phpmyadmin_status_text(const client::PhpMyAdminState& phpmyadmin, UiLanguage language)
{
    const auto& address = phpmyadmin.address;
    if (!address.empty())
        return ui_text_format(language, UiTextId::opens_at, {is_rtl(language) ? core::force_ltr(address) : address});
    if (phpmyadmin.name_taken)
        return std::string(ui_text(language, UiTextId::project_phpmyadmin_has_phpmyadmin_localhost));
    for (const auto& entry : phpmyadmin.missing) {
        if (entry.starts_with("php"))
            return std::string(ui_text(language, UiTextId::needs_php_download_version_above));
    }
    return phpmyadmin.problem;
}

}  // namespace zephrakon::window
