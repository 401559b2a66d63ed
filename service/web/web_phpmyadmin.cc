#include <system_error>

#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/phpmyadmin/phpmyadmin_config.h"
#include "core/phpmyadmin/signon_tokens.h"
#include "service/web/web_service.h"

// The reload's phpMyAdmin step: its sign-on script and the stub that points its folder at the
// real settings, then the settings themselves through the hook.
namespace zephrakon::service {
using namespace core;

std::string WebService::prepare_phpmyadmin_locked(const WebSitePlan& plan,
                                                  const std::map<std::string, std::string>& pool_failures)
{
    const WebSiteEntry& entry = *plan.phpmyadmin;
    if (!entry.pool || pool_failures.count(plan.pools[*entry.pool].name) != 0)
        return {};  // the publication shows the pool's own problem
    if (const auto installed = install_phpmyadmin_config_locked(entry.served_folder); !installed)
        return installed.error().empty() ? "phpMyAdmin's files can't be written" : installed.error();
    // Without its settings phpMyAdmin would offer no server and no sign-on: that is its problem.
    if (const auto written = options_.sources->write_phpmyadmin_config(); !written)
        return "phpMyAdmin's settings can't be written: " + written.error();
    return {};
}

base::Result<void> WebService::install_phpmyadmin_config_locked(const std::filesystem::path& folder)
{
    const PhpMyAdminPaths paths = phpmyadmin_paths(options_.data_folder);
    const std::optional<std::string> script = write_signon_script(paths);
    const std::optional<std::string> stub = write_phpmyadmin_stub_config(paths.config_file);
    if (!script || !stub)
        return base::failed("phpMyAdmin's folder path can't be written into PHP: " + path_to_utf8(paths.folder));
    const std::filesystem::path stub_file = folder / "config.inc.php";
    std::string key = path_to_utf8(folder) + "\n" + *script + *stub;
    std::error_code ignored;
    if (key == placed_.phpmyadmin_key &&
        std::filesystem::is_regular_file(std::filesystem::symlink_status(stub_file, ignored)))
        return base::succeeded();
    ZEPH_TRY_VOID(make_phpmyadmin_folders(paths));
    auto written = write_text_file(paths.signon_script, *script);
    if (written)
        written = write_text_file(stub_file, *stub);
    if (!written)
        return written;
    placed_.phpmyadmin_key = std::move(key);
    return base::succeeded();
}

void WebService::forget_expired_logins_locked() const
{
    remove_expired_tokens(phpmyadmin_paths(options_.data_folder).tokens);
}

}  // namespace zephrakon::service
