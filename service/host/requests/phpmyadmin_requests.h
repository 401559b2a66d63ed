#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "base/result/result.h"

// phpmyadmin.login: a single-use address that opens phpMyAdmin signed in, once its site is served.
namespace zephrakon::service {

struct Service;

std::optional<base::Refusal> phpmyadmin_login_request(Service& service, const nlohmann::json& params,
                                                      nlohmann::json& result);

// Why phpMyAdmin's site can't be opened, from its member of the web status; none when it is
// served at a non-empty address (given in `address`).
[[nodiscard]] std::optional<base::Refusal> phpmyadmin_not_served(const nlohmann::json& site, std::string& address);

}  // namespace zephrakon::service
