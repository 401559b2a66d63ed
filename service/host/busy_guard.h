#pragma once

#include <string>

#include "base/result/result.h"

namespace zephrakon::service {

struct Service;

// Keeps a second request away from a project that is being renamed or removed. Made for one name:
// inserts it into the Service's busy set when it isn't there (held) and otherwise leaves the set
// alone (not held: the caller answers busy_refusal). Ending a held guard erases the name. The busy
// mutex is held only for the insertion and the erasure. Handlers keep it in an optional.
class BusyGuard {
public:
    BusyGuard(Service& service, std::string name);
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
    ~BusyGuard();

    [[nodiscard]] bool held() const { return held_; }

private:
    Service& service_;  // owner of the busy set; outlives every handler
    std::string name_;  // the project name guarded
    bool held_;         // this guard inserted the name and erases it
};

// `busy` "<name> is being renamed or removed just now; try again in a moment".
[[nodiscard]] base::Refusal busy_refusal(const std::string& name);

}  // namespace zephrakon::service
