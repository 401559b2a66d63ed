#pragma once

#include <string>
#include <utility>

namespace zephrakon::service {

class DatabaseService;

// Keeps one MariaDB version's series out of service while the version is removed.
class VersionHold {
public:
    VersionHold(DatabaseService* owner, std::string series)
        : owner_(owner)
        , series_(std::move(series))
    {
    }
    VersionHold(VersionHold&& other) noexcept
        : owner_(std::exchange(other.owner_, nullptr))
        , series_(std::move(other.series_))
    {
    }
    VersionHold(const VersionHold&) = delete;
    VersionHold& operator=(const VersionHold&) = delete;
    VersionHold& operator=(VersionHold&&) = delete;
    ~VersionHold();

private:
    DatabaseService* owner_;  // none when nothing was held
    std::string series_;
};

}  // namespace zephrakon::service
