/*
 * Carries the web service from construction to shutdown and gives out its state under one mutex.
 * start() finishes a first reload before it makes the supervisor thread, and stop() ends that
 * thread before it takes down nginx, the pools and the apps. Methods ending in _locked expect
 * mutex_ to be held already; it isn't recursive, so they must not call the public methods that
 * lock it.
 */
#include "service/web/web_service.h"

#include <system_error>

#include "core/settings/config_file.h"
#include "core/settings/data_folder.h"
#include "platform/net/port_probe.h"

namespace zephrakon::service {
using namespace core;

std::filesystem::path web_dir(const std::filesystem::path& base)
{
    return DataFolder(base).web();
}

std::filesystem::path shared_sites_page_path(const std::filesystem::path& web_folder)
{
    return web_folder / "shared" / "shared-sites-list.php";
}

// A moved-from hold has a null service_, so each count is given back once. Must not run on a
// thread that holds mutex_, because release_name locks it.
NameHold::~NameHold()
{
    if (service_ != nullptr)
        service_->release_name(name_);
}

// Members initialise in declaration order, so options_ must stay declared before web_folder_ and
// apache_, which read it.
WebService::WebService(WebServiceOptions options, CertificateService* certificates)
    : options_(std::move(options))
    , certificates_(certificates)
    , web_folder_(web_dir(options_.data_folder))
    , apache_(options_.data_folder, web_folder_)
{
    if (!options_.read_config)
        options_.read_config = own_config_reader(config_path(options_.data_folder));
    if (!options_.port_check)
        options_.port_check = [](std::uint16_t port) { return platform::port_is_free(port); };
    pools_ = options_.sources->make_pools(web_folder_);
    apps_ = options_.sources->make_apps(web_folder_);
}

WebService::~WebService()
{
    stop();
}

void WebService::start()
{
    {
        std::lock_guard lock(mutex_);
        reload_locked();
    }
    supervisor_ = std::thread([this] { supervise(); });
}

void WebService::stop()
{
    stop_requested_ = true;
    if (supervisor_.joinable()) {
        if (supervisor_.get_id() == std::this_thread::get_id()) {
            throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur));
        }
        // Joined before mutex_ is taken: a supervisor waiting for that lock could otherwise never
        // finish.
        supervisor_.join();
    }
    std::lock_guard lock(mutex_);
    stopping_ = true;
    stop_all_locked();
}

WebStatus WebService::reload()
{
    std::lock_guard lock(mutex_);
    reload_locked();
    return status_locked();
}

WebStatus WebService::status()
{
    std::lock_guard lock(mutex_);
    return status_locked();
}

NameHold WebService::hold_name(const std::string& name)
{
    std::lock_guard lock(mutex_);
    ++held_names_[name];
    reload_locked();
    return NameHold(this, name);
}

void WebService::release_name(const std::string& name)
{
    std::lock_guard lock(mutex_);
    const auto found = held_names_.find(name);
    if (found == held_names_.end())
        return;
    // With two holds on a name, the first release takes the count from 2 to 1 and the project
    // stays held; the second reaches 0 and erases the entry.
    if (--found->second <= 0)
        held_names_.erase(found);
}

std::optional<WebPorts> WebService::current_ports()
{
    std::lock_guard lock(mutex_);
    if (!front_.process)
        return std::nullopt;
    return applied_.serving_ports;
}

std::map<std::string, std::vector<std::uint16_t>> WebService::pool_ports_locked() const
{
    return pools_ ? pools_->ports() : std::map<std::string, std::vector<std::uint16_t>>{};
}

void WebService::drop_nginx_locked()
{
    front_.process.reset();  // ends its whole process group
    std::error_code ignored;
    std::filesystem::remove(nginx_pid_file(web_folder_), ignored);
    // roll_out_locked sets the new ports after this call, since the reset below would wipe them.
    applied_.conf.clear();
    applied_.serving_ports.reset();
}

void WebService::stop_all_locked()
{
    drop_nginx_locked();
    if (pools_)
        pools_->stop();  // every php-cgi ends, every pool socket closes
    if (apps_)
        apps_->stop();  // every app's program ends, every front socket closes
    sites_.clear();
}

}  // namespace zephrakon::service
