#include <exception>
#include <thread>

#include "client/requests.h"
#include "client/service_client.h"
#include "core/ipc/channel_name.h"
#include "window/worker/service_worker.h"

// Requests that must not wait behind the queue: each on a short-lived thread with its own
// connection, its answer left in a box shared with the worker.
namespace zephrakon::window {

namespace {

constexpr std::uint32_t RefreshLimitMs = 30000;
constexpr std::uint32_t SideLimitMs = 200000;

// Sends one request on a connection of its own: the result, or the service's reason, or
// `fallback` (the lost-connection text) when no reply came.
base::Result<nlohmann::json> call_alone(const client::Request& request, std::uint32_t limit_ms,
                                        const std::string& fallback)
{
    try {
        auto connected = client::connect_service(core::ipc::instance_name(), limit_ms);
        if (!connected)
            return std::move(connected).refusal();
        if (!*connected)
            return base::failed(fallback);
        std::optional<client::ServiceClient>& client = *connected;
        auto reply = client->call(request);
        if (!reply)
            return base::failed(fallback);
        if (!reply->ok)
            return base::failed(reply->message);
        return std::move(reply->result);
    } catch (const std::exception& failure) {
        return base::failed(failure.what());
    }
}

void refresh_runtime_list(std::shared_ptr<ServiceWorker::RefreshBox> box, WindowPost window, std::uint32_t message,
                          std::string fallback)
{
    auto result = call_alone(client::requests::runtimes_list(true), RefreshLimitMs, fallback);
    {
        std::lock_guard lock(box->mutex);
        if (result) {
            box->result = std::move(*result);
            box->error.clear();
        } else {
            box->result.reset();
            box->error = result.error();
        }
        box->done = true;
        box->running = false;
    }
    if (window)
        window(message);
}

// The key of a request sent once at a time: its method and parameters.
std::string once_key(const client::Request& request)
{
    return std::string(request.method) + "\n" + request.params.dump();
}

void side_request(std::shared_ptr<ServiceWorker::SideBox> box, WindowPost window, std::uint32_t message,
                  client::Request request, bool once, RequestId id, std::string fallback)
{
    MethodResult outcome;
    outcome.request = id;
    outcome.method = request.method;
    outcome.series = client::request_series(request);
    auto result = call_alone(request, SideLimitMs, fallback);
    if (result)
        outcome.result = std::move(*result);
    else
        outcome.error = result.error();
    {
        std::lock_guard lock(box->mutex);
        if (once)
            box->in_flight.erase(once_key(request));
        box->results.push_back(std::move(outcome));
    }
    if (window)
        window(message);
}

}  // namespace

void ServiceWorker::start_runtime_refresh()
{
    {
        std::lock_guard lock(refresh_box_->mutex);
        if (refresh_box_->running)
            return;
        refresh_box_->running = true;
        refresh_box_->done = false;
    }
    WindowPost window;
    {
        std::lock_guard lock(mutex_);
        window = window_;
    }
    std::thread(refresh_runtime_list, refresh_box_, std::move(window), message_, lost_text()).detach();
}

bool ServiceWorker::request_thread(client::Request request, Repeat repeat, RequestId id)
{
    // Any other is its sender's to pace.
    const bool once = repeat == Repeat::not_while_out;
    if (once) {
        std::lock_guard lock(side_box_->mutex);
        if (!side_box_->in_flight.insert(once_key(request)).second)
            return false;
    }
    WindowPost window;
    {
        std::lock_guard lock(mutex_);
        window = window_;
    }
    std::thread(side_request, side_box_, std::move(window), message_, std::move(request), once, id, lost_text())
        .detach();
    return true;
}

}  // namespace zephrakon::window
