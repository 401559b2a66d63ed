/*
 * Keeps phpMyAdmin's config file in step with the server list, the language and the cookie secret.
 * write_phpmyadmin_config gathers all three, builds the whole text and writes it only when needed,
 * while set_language just stores a choice for the next write. The language, the secret and the
 * last text stay in memory under lock_ between calls.
 */
#include "service/database/phpmyadmin_service.h"

#include <array>
#include <cstdint>
#include <system_error>
#include <utility>

#include "core/encodings/base64_hex.h"
#include "core/files/file_io.h"
#include "core/secrets/random_bytes.h"

namespace zephrakon::service {

namespace {

namespace fs = std::filesystem;

// Accepts just the form load_secret_locked makes: 32 bytes as hex, so 64 characters.
bool is_secret_text(const std::string& text)
{
    return text.size() == 64 && core::hex_decode(text).has_value();
}

// The language a config written before names; "en" when there is none.
std::string language_of_file(const fs::path& config_file)
{
    const std::optional<std::string> text = core::read_file_limited(config_file, 65536);
    constexpr std::string_view setting = "$cfg['DefaultLang'] = '";
    const std::size_t at = text ? text->find(setting) : std::string::npos;
    if (at == std::string::npos)
        return "en";
    const std::size_t start = at + setting.size();
    // Takes what stands before the closing quote, so 'ar' gives ar. With no closing quote the
    // count is huge and substr stops at the end of the text.
    return core::phpmyadmin_language(std::string_view(*text).substr(start, text->find('\'', start) - start));
}

}  // namespace

PhpMyAdminService::PhpMyAdminService(fs::path data_folder, const core::SecretStore& secrets, ServerList list_servers)
    : data_folder_(std::move(data_folder))
    , secrets_(secrets)
    , list_servers_(std::move(list_servers))
{
}

void PhpMyAdminService::set_language(const std::string& language)
{
    std::lock_guard guard(lock_);
    language_ = core::phpmyadmin_language(language);
}

base::Result<void> PhpMyAdminService::load_secret_locked()
{
    if (!blowfish_secret_.empty())
        return base::succeeded();
    // A stored value of another form counts as missing and is replaced below.
    if (auto stored = secrets_.read_secret(core::BlowfishSecretName); stored && is_secret_text(*stored)) {
        blowfish_secret_ = std::move(*stored);
        return base::succeeded();
    }
    std::array<std::uint8_t, 32> bytes{};
    ZEPH_TRY_VOID(core::random_bytes(bytes));
    std::string made = core::hex_encode(bytes);
    // Stored before it is kept in memory: if the store fails, blowfish_secret_ stays empty and the
    // next call tries again.
    if (auto kept = secrets_.write_secret(core::BlowfishSecretName, made); !kept)
        return base::failed(kept.error());
    blowfish_secret_ = std::move(made);
    return base::succeeded();
}

base::Result<std::vector<core::PhpMyAdminServer>> PhpMyAdminService::write_phpmyadmin_config()
{
    std::vector<core::PhpMyAdminServer> offered =
        core::clean_phpmyadmin_servers(list_servers_ ? list_servers_() : std::vector<core::PhpMyAdminServer>());
    const core::PhpMyAdminPaths paths = core::phpmyadmin_paths(data_folder_);
    std::lock_guard guard(lock_);
    if (!language_)
        language_ = language_of_file(paths.config_file);
    ZEPH_TRY_VOID(load_secret_locked());
    ZEPH_TRY(const auto text, core::phpmyadmin_config_text({blowfish_secret_, paths, offered, *language_}));
    std::error_code ignored;
    // symlink_status doesn't follow links, so a symlink at this path doesn't pass for the file,
    // and the config is written again.
    if (text == last_config_text_ && fs::is_regular_file(fs::symlink_status(paths.config_file, ignored)))
        return offered;
    if (auto made = core::make_phpmyadmin_folders(paths); !made)
        return base::failed(made.error());
    if (auto written = core::write_sensitive_file(paths.config_file, text); !written)
        return base::failed(written.error());
    // Remembered only after a successful write, so a failed one isn't taken for done.
    last_config_text_ = text;
    return offered;
}

}  // namespace zephrakon::service
