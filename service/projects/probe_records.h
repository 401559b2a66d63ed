#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace zephrakon::service {

// What the settings probes of PHP and MariaDB builds remember while the service runs.
struct ProbeRecords {
    std::mutex lock;                                                         // guards the two below only
    std::set<std::string> failed;                                            // keys whose probe failed outright
    std::map<std::string, std::chrono::steady_clock::time_point> timed_out;  // key -> last probe that ran out of time
};

}  // namespace zephrakon::service
