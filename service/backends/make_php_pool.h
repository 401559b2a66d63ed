#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/php/php_ini_text.h"
#include "core/php/php_pool_plan.h"
#include "service/backends/php_pool_runner.h"

namespace zephrakon::service {

// The pool's files under the web folder.
[[nodiscard]] std::filesystem::path pool_ini_path(const std::filesystem::path& web_folder, const std::string& name);
[[nodiscard]] std::filesystem::path pool_error_log(const std::filesystem::path& web_folder, const std::string& name);
[[nodiscard]] std::filesystem::path pool_access_log(const std::filesystem::path& web_folder, const std::string& name);
// pools/<name>/sessions, uploads and tmp: made 0700 by make_php_pool.
[[nodiscard]] core::PhpPoolFolders pool_folders(const std::filesystem::path& web_folder, const std::string& name);

// Makes the pool's own folders, writes its php.ini (pools/<name>/php.ini) and listens on every
// port; the runner sleeps. Refused with: "PHP <version> has no extension <names>", "PHP
// <version> in <folder> has no php-cgi", "can't make <folder> (<reason>)", the writer's error, "PHP <version> has no
// port" or the listening error. Nothing is left listening after a failure; the php.ini may have been written.
[[nodiscard]] base::Result<std::unique_ptr<PhpPoolRunner>> make_php_pool(core::PhpPoolPlan plan,
                                                                         const std::filesystem::path& web_folder);

}  // namespace zephrakon::service
