#include "service/host/busy_guard.h"

#include "core/protocol/host_codes.h"
#include "service/host/service.h"

namespace zephrakon::service {
using namespace core;

BusyGuard::BusyGuard(Service& service, std::string name)
    : service_(service)
    , name_(std::move(name))
{
    std::lock_guard guard(service_.busy_lock);
    held_ = service_.busy_projects.insert(name_).second;
}

BusyGuard::~BusyGuard()
{
    if (!held_)
        return;
    std::lock_guard guard(service_.busy_lock);
    service_.busy_projects.erase(name_);
}

base::Refusal busy_refusal(const std::string& name)
{
    return base::Refusal{std::string(protocol::codes::Busy),
                         name + " is being renamed or removed just now; try again in a moment"};
}

}  // namespace zephrakon::service
