#include "window/settings/runtime_usage.h"

#include "core/encodings/json_members.h"
#include "core/encodings/text_direction.h"
#include "core/protocol/keys.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

namespace keys = core::protocol::keys;
using nlohmann::json;

namespace {

void append(std::string& text, std::string_view part)
{
    if (!text.empty())
        text += " · ";
    text += part;
}

}  // namespace

RuntimeUsage used_by_texts(const json& used_by, UiLanguage language)
{
    RuntimeUsage out;
    if (!used_by.is_array())
        return out;
    std::size_t projects = 0;
    bool shared = false;
    std::string users;
    for (const auto& entry : used_by) {
        if (!entry.is_string())
            continue;
        const auto& name = entry.get_ref<const std::string&>();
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

std::string database_port_text(const json& databases, std::string_view version, UiLanguage language)
{
    const auto* servers = core::array_member(databases, keys::Servers);
    if (servers == nullptr)
        return {};
    for (const auto& server : *servers) {
        if (!server.is_object() || core::text_or_empty(server, keys::Version) != version)
            continue;
        auto port = core::uint64_member(server, keys::Port).value_or(0);
        if (port < 1 || port > 65535)
            return {};
        bool running = core::text_or_empty(server, keys::State) == "running";
        return ui_text_format(language, running ? UiTextId::running_port : UiTextId::runtimes_port,
                              {std::to_string(port)});
    }
    return {};
}

std::string phpmyadmin_status_text(const json& phpmyadmin, UiLanguage language)
{
    if (!phpmyadmin.is_object())
        return {};
    auto address = core::text_or_empty(phpmyadmin, keys::Address);
    if (!address.empty())
        return ui_text_format(language, UiTextId::opens_at, {is_rtl(language) ? core::force_ltr(address) : address});
    if (core::bool_member(phpmyadmin, keys::NameTaken).value_or(false))
        return std::string(ui_text(language, UiTextId::project_phpmyadmin_has_phpmyadmin_localhost));
    if (const auto* missing = core::array_member(phpmyadmin, keys::Missing)) {
        for (const auto& entry : *missing) {
            if (entry.is_string() && entry.get_ref<const std::string&>().starts_with("php"))
                return std::string(ui_text(language, UiTextId::needs_php_download_version_above));
        }
    }
    return core::text_or_empty(phpmyadmin, keys::Problem);
}

}  // namespace zephrakon::window
