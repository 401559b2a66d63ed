#pragma once

#include <nlohmann/json.hpp>

#include "service/web/web_status.h"

// The web front's status record as the web requests answer it.
namespace zephrakon::service {

// address, app, run, error, command, pool, state, missing and problem where the site has them;
// version and name_taken for phpMyAdmin's.
[[nodiscard]] nlohmann::json web_site_json(const WebSiteStatus& site);

// The site's object, or null without one.
[[nodiscard]] nlohmann::json web_site_json(const std::optional<WebSiteStatus>& site);

// The sites' objects by name.
[[nodiscard]] nlohmann::json web_sites_json(const std::map<std::string, WebSiteStatus>& sites);

// {"pools", "apps", "nginx", "apache", "sites", "shared", "phpmyadmin", "idle_after_s"} and the
// last reload's "error" when there is one.
[[nodiscard]] nlohmann::json web_status_json(const WebStatus& status);

}  // namespace zephrakon::service
