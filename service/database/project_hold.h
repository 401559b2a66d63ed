#pragma once

#include <string>
#include <utility>

namespace zephrakon::service {

class DatabaseService;

// Why a hold keeps database work away from a project.
enum class HoldReason { removing, renaming };

// Keeps database work away from a project until it ends.
class ProjectHold {
public:
    ProjectHold(DatabaseService* owner, std::string name)
        : owner_(owner)
        , name_(std::move(name))
    {
    }
    ProjectHold(ProjectHold&& other) noexcept
        : owner_(std::exchange(other.owner_, nullptr))
        , name_(std::move(other.name_))
    {
    }
    ProjectHold(const ProjectHold&) = delete;
    ProjectHold& operator=(const ProjectHold&) = delete;
    ProjectHold& operator=(ProjectHold&&) = delete;
    ~ProjectHold();

private:
    DatabaseService* owner_;  // none once moved from
    std::string name_;
};

}  // namespace zephrakon::service
