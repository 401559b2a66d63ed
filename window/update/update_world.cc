#include "window/update/update_world.h"

#include <chrono>
#include <memory>
#include <thread>

#include "client/requests.h"
#include "client/service_client.h"
#include "client/service_control.h"
#include "core/settings/data_folder.h"
#include "platform/installer/install_places.h"
#include "platform/installer/product_record.h"
#include "platform/ui/instance_lock.h"
#include "window/update/update_lock.h"

namespace zephrakon::window {

namespace {

constexpr std::uint32_t StopLimitMs = 30000;

std::optional<std::filesystem::path> lock_folder()
{
    if (auto folder = platform::runtime_folder())
        return folder;
    return core::locate_data_folder();
}

// The places of the installed product (its own prefix), else the default ones.
base::Result<platform::InstallPlaces> installed_places()
{
    auto places = platform::default_install_places(std::nullopt);
    const auto record =
        places ? platform::find_related_product(places->products_folder, ZEPHRAKON_UPGRADE_CODE) : std::nullopt;
    if (record && record->install_folder.has_parent_path())
        places = platform::default_install_places(record->install_folder.parent_path().parent_path());
    return places;
}

std::optional<nlohmann::json> ask_update_status(const std::string& instance)
{
    auto connected = client::connect_service(instance, 10000);
    if (!connected || !*connected)
        return std::nullopt;
    std::optional<client::ServiceClient>& client = *connected;
    const auto response = client->call(client::requests::updates_status());
    if (!response || !response->ok)
        return std::nullopt;
    return response->result;
}

}  // namespace

base::Result<UpdateWorld> system_update_world(const std::string& instance)
{
    const auto folder = lock_folder();
    ZEPH_TRY(auto places, installed_places());
    if (!folder)
        return base::failed("no folder for the update's locks");
    UpdateWorld world;
    world.places = places;
    world.update_status = [instance] { return ask_update_status(instance); };
    auto updating = std::make_shared<std::optional<platform::InstanceLock>>();
    world.take_updating_lock = [folder = *folder, instance, updating] {
        *updating = take_updating_lock(folder, instance);
        return updating->has_value();
    };
    world.release_updating_lock = [updating] { updating->reset(); };
    world.window_running = [folder = *folder, instance] {
        const auto probe = platform::InstanceLock::acquire(folder, instance);
        return probe && !*probe;
    };
    world.pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); };
    world.stop_service = [instance] { return client::stop_service(instance, StopLimitMs); };
    const auto program = places.install_folder / "Zephrakon";
    world.start_program = [program, updating] {
        updating->reset();
        return client::start_program(program, {});
    };
    return world;
}

}  // namespace zephrakon::window
