#pragma once

#include <string>
#include <string_view>

namespace zephrakon::window {

// The name a runtime id is shown under: php PHP, mariadb MariaDB, node Node.js, composer Composer,
// python Python, phpmyadmin phpMyAdmin, apache Apache; any other id (nginx) unchanged, matched exactly.
[[nodiscard]] std::string runtime_display_name(std::string_view id);

}  // namespace zephrakon::window
