#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "client/database_replies.h"
#include "client/runtime_replies.h"
#include "window/shell/ui_language.h"

// What an installed runtime row says about its use: the projects and shared sites using it, the
// port of its database server, phpMyAdmin's state. Pure.
namespace zephrakon::window {

struct RuntimeUsage {
    std::string usage;  // "2 projects · Shared sites"
    std::string users;  // every user by name, joined by ", "
};

// From a runtime's users: "_shared" is the shared sites and "Zephrakon" the system
// itself, listed but not counted as projects.
[[nodiscard]] RuntimeUsage used_by_texts(const std::vector<std::string>& used_by, UiLanguage language);
// "running on port N" or "port N" for the databases.list server of that version; else empty.
[[nodiscard]] std::string database_port_text(const std::vector<client::DatabaseServer>& databases,
                                             std::string_view version, UiLanguage language);
// Where phpMyAdmin opens, or why it can't; empty when there is nothing to say.
[[nodiscard]] std::string phpmyadmin_status_text(const client::PhpMyAdminState& phpmyadmin, UiLanguage language);

}  // namespace zephrakon::window
