#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result/result.h"
#include "core/mariadb/database_login.h"

// The files a new-project job puts into the new project: a runtime's files copied over, and
// WordPress's wp-config.php filled with the project's database login.
namespace zephrakon::service {

// Copies the files and folders below `source` into `target`, leaving out links and the runtime's
// marker file at the top. Refused with "couldn't copy the files: <reason>" at the first failure.
[[nodiscard]] base::Result<void> copy_template_files(const std::filesystem::path& source,
                                                     const std::filesystem::path& target);

// wp-config-sample.php's text with the login and a fresh 64-character phrase for each salt; nothing
// when a placeholder is missing or no random phrase could be had.
[[nodiscard]] std::optional<std::string> fill_wp_config(std::string_view sample, const core::DatabaseLogin& login);

// "PHP 8.4", "MariaDB 11.4", "nginx": the runtime's title (its kind when it has none) and version.
[[nodiscard]] std::string titled_runtime(std::string_view kind, std::string_view version);

// Replaces the first `needle`; false when there is none.
[[nodiscard]] bool replace_first(std::string& text, std::string_view needle, std::string_view replacement);

}  // namespace zephrakon::service
