#include "service/backends/make_php_pool.h"

#include <system_error>
#include <utility>
#include <vector>

#include "core/encodings/text_paths.h"
#include "core/files/file_io.h"
#include "core/php/php_ini_text.h"
#include "core/settings/data_folder.h"
#include "platform/secrets/private_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

// Each folder this user's alone, so the pool's sessions and uploads are read by no one else.
base::Result<void> make_pool_folders(const PhpPoolFolders& folders)
{
    for (const std::filesystem::path* folder : {&folders.sessions, &folders.uploads, &folders.temp}) {
        if (auto made = platform::prepare_private_folder(*folder, platform::WhenMissing::create); !made)
            return base::failed("can't make " + path_to_utf8(*folder) + " (" + made.error() + ")");
    }
    return base::succeeded();
}

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace

std::filesystem::path pool_ini_path(const std::filesystem::path& web_folder, const std::string& name)
{
    return php_pool_folder(web_folder, name) / "php.ini";
}

PhpPoolFolders pool_folders(const std::filesystem::path& web_folder, const std::string& name)
{
    std::filesystem::path pool = php_pool_folder(web_folder, name);
    return {pool / "sessions", pool / "uploads", pool / "tmp"};
}

std::filesystem::path pool_error_log(const std::filesystem::path& web_folder, const std::string& name)
{
    return web_logs_folder(web_folder) / utf8_to_path(name + ".php-errors.log");
}

std::filesystem::path pool_access_log(const std::filesystem::path& web_folder, const std::string& name)
{
    return web_logs_folder(web_folder) / utf8_to_path(name + ".access.log");
}

base::Result<std::unique_ptr<PhpPoolRunner>> make_php_pool(PhpPoolPlan plan, const std::filesystem::path& web_folder)
{
    std::filesystem::path ini_path = pool_ini_path(web_folder, plan.name);
    PhpPoolFolders folders = pool_folders(web_folder, plan.name);
    PhpIniText ini =
        write_pool_php_ini(plan.php_folder, plan.settings, pool_error_log(web_folder, plan.name), &folders);
    if (!ini.missing_extensions.empty())
        return base::failed("PHP " + plan.php_version + " has no extension" +
                            (ini.missing_extensions.size() == 1 ? " " : "s ") + joined(ini.missing_extensions));
    if (!find_php_cgi(plan.php_folder))
        return base::failed("PHP " + plan.php_version + " in " + path_to_utf8(plan.php_folder) + " has no php-cgi");
    std::error_code ignored;
    std::filesystem::create_directories(web_logs_folder(web_folder), ignored);
    ZEPH_TRY_VOID(make_pool_folders(folders));
    ZEPH_TRY_VOID(write_text_file(ini_path, ini.text));
    if (plan.ports.empty())
        return base::failed("PHP " + plan.php_version + " has no port");
    std::vector<std::unique_ptr<platform::Listener>> listeners;
    for (std::uint16_t port : plan.ports) {
        ZEPH_TRY(auto listener, platform::listen_on_port(port));
        listeners.push_back(std::move(listener));
    }
    std::filesystem::path access_log = pool_access_log(web_folder, plan.name);
    return std::make_unique<PhpPoolRunner>(std::move(plan), std::move(listeners), std::move(ini_path),
                                           std::move(access_log));
}

}  // namespace zephrakon::service
