#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/result/result.h"
#include "core/phpmyadmin/phpmyadmin_config.h"
#include "core/secrets/secret_store.h"

// phpMyAdmin's real settings in the data folder (an update replaces its install folder): the
// cookie secret from the secret store, one server block per MariaDB series and the language, and
// the one-click sign-on over them. Lock order: the web service's lock, then `lock_`; the server
// list is read before `lock_` is taken, so no database lock is ever taken inside it.
namespace zephrakon::service {

class DatabaseService;

class PhpMyAdminService {
public:
    using ServerList = std::function<std::vector<core::PhpMyAdminServer>()>;

    // The store keeps the cookie secret; `list_servers` gives the MariaDB servers to offer (none
    // when empty).
    PhpMyAdminService(std::filesystem::path data_folder, const core::SecretStore& secrets, ServerList list_servers);
    PhpMyAdminService(const PhpMyAdminService&) = delete;
    PhpMyAdminService& operator=(const PhpMyAdminService&) = delete;

    [[nodiscard]] const std::filesystem::path& data_folder() const { return data_folder_; }

    // The language of the next config: "en", "ar" or "ckb" of the text.
    void set_language(const std::string& language);

    // Brings config.inc.php (0600: it carries the secret) up to date; writes only when its text
    // changed or the file is gone. Answers the cleaned server list the file offers. Errors: the
    // secret store's, the builder's or the writer's.
    [[nodiscard]] base::Result<std::vector<core::PhpMyAdminServer>> write_phpmyadmin_config();

private:
    // The secret as stored, or a new one stored; expects lock_ held.
    [[nodiscard]] base::Result<void> load_secret_locked();

    std::filesystem::path data_folder_;
    const core::SecretStore& secrets_;  // owned by the service record, which outlives this
    ServerList list_servers_;

    std::mutex lock_;                      // guards the three below
    std::optional<std::string> language_;  // learned from a login, or from the file written before
    std::string blowfish_secret_;          // 64 hex characters once loaded or made
    std::string last_config_text_;         // config.inc.php as last written
};

// The request of one sign-on: a series (root), or a project (its own login), and the language.
struct PhpMyAdminLoginRequest {
    std::string series;
    std::string project;
    std::string language;
};

// The single-use sign-on address on phpMyAdmin's `address`. Refusals: `bad_params` (neither a
// project nor a series), the project's or root's login refusals, `phpmyadmin_failed` (config or
// token not written) and `database_off` (the login's server isn't among phpMyAdmin's).
[[nodiscard]] base::Result<std::string> phpmyadmin_login(DatabaseService& databases, PhpMyAdminService& phpmyadmin,
                                                         const std::string& address,
                                                         const PhpMyAdminLoginRequest& request);

}  // namespace zephrakon::service
