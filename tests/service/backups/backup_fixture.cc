#include "tests/service/backups/backup_fixture.h"

#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/wait_until.h"

namespace zephrakon::service::test_backups {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The database name the registry gives a project: its name with '-' as '_'.
std::string database_of(std::string name)
{
    for (char& character : name)
        character = character == '-' ? '_' : character;
    return name;
}

}  // namespace

BackupFixture::BackupFixture()
    : data(temp / "data")
    , projects(temp / "projects")
{
    fs::create_directories(data);
    fs::create_directories(projects);
    fs::create_directories(temp / "backups");
}

fs::path BackupFixture::add_project(const std::string& name, bool database, bool on)
{
    const fs::path folder = projects / name;
    fs::create_directories(folder);
    std::lock_guard hold(lock);
    registered.push_back({name, folder, on, database, database_of(name)});
    return folder;
}

BackupService& BackupFixture::service()
{
    if (!service_)
        service_ = std::make_unique<BackupService>(data, hooks());
    return *service_;
}

BackupHooks BackupFixture::hooks()
{
    BackupHooks hooks;
    hooks.lookup_project = [this](const std::string& name, std::string&) -> std::optional<BackupProject> {
        std::lock_guard hold(lock);
        for (const BackupProject& project : registered)
            if (project.name == name)
                return project;
        return std::nullopt;
    };
    hooks.dump_database = [this](const std::string&, const fs::path& folder, const std::atomic<bool>& cancel,
                                 std::string& error) {
        std::unique_lock hold(lock);
        if (dump_blocks) {
            // The flag is an atomic the job owns, with no wake-up of its own: look at it often.
            for (int slice = 0; slice < 2000 && !cancel.load(); ++slice)
                changed.wait_for(hold, std::chrono::milliseconds(10));
            error = "cancelled";
            return false;
        }
        std::ofstream(folder / "database.sql", std::ios::binary)
            << "INSERT INTO t VALUES ('" << today_database << "');\n";
        return true;
    };
    hooks.load_database = [this](const std::string&, const fs::path& sql, const fs::path&,
                                 const std::atomic<bool>& cancel, std::string&, std::string& error) {
        if (before_load)
            before_load();
        std::ifstream input(sql, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
        std::unique_lock hold(lock);
        if (load_blocks) {
            ++loads_waiting;
            changed.notify_all();
            for (int slice = 0; slice < 2000 && !cancel.load(); ++slice)
                changed.wait_for(hold, std::chrono::milliseconds(10));
            --loads_waiting;
            error = "cancelled";
            return false;
        }
        loaded.push_back(text);
        if (load_failure) {
            error = *load_failure;
            load_failure.reset();
            return false;
        }
        return true;
    };
    hooks.free_space = [](const fs::path&) -> std::optional<std::uint64_t> { return std::nullopt; };
    hooks.get_database_login = [this](const std::string& name, std::string& error) -> std::optional<DatabaseLogin> {
        std::lock_guard hold(lock);
        if (login_fails) {
            error = "the server didn't start";
            return std::nullopt;
        }
        return DatabaseLogin{3307, database_of(name), database_of(name), "new-secret"};
    };
    hooks.register_project = [this](const fs::path& folder, const std::string& name,
                                    std::string&) -> std::optional<std::string> {
        std::lock_guard hold(lock);
        registered.push_back({name, folder, true, true, database_of(name)});
        return name;
    };
    hooks.switch_project = [this](const std::string& name, bool on, std::string& error) {
        std::lock_guard hold(lock);
        if (on && switch_on_failure) {
            error = *switch_on_failure;
            return false;
        }
        switches.push_back(name + (on ? " on" : " off"));
        return true;
    };
    hooks.hold_project = [this](const std::string& name, std::string& error) -> std::shared_ptr<void> {
        std::lock_guard hold(lock);
        if (hold_refused || held.contains(name)) {
            error = name + " is being renamed or removed just now; try again in a moment";
            return nullptr;
        }
        held.insert(name);
        return std::shared_ptr<void>(static_cast<void*>(this), [this, name](void*) {
            std::lock_guard release(lock);
            held.erase(name);
        });
    };
    hooks.log = [this](const std::string& text) {
        std::lock_guard hold(lock);
        logged.push_back(text);
    };
    return hooks;
}

json BackupFixture::finished(std::int64_t id)
{
    json status;
    const bool ended = zephrakon::test::wait_until(
        [&] {
            status = service().job_json(id).value_or(json());
            return status.is_object() && status["state"] != "running";
        },
        std::chrono::seconds(20));
    // A job's scratch is gone by the time anyone can see it ended.
    EXPECT_FALSE(ended && fs::exists(data / "backups" / ("job-" + std::to_string(id))));
    return ended ? status : json();
}

fs::path BackupFixture::back_up(const std::string& name, const std::string& file)
{
    Refusal refusal;
    const fs::path zip = temp / "backups" / file;
    const auto id = service().backup({name, zip, true, std::nullopt}, refusal);
    if (!id)
        return {};
    const json status = finished(*id);
    return status.is_object() && status["state"] == "done" ? zip : fs::path();
}

}  // namespace zephrakon::service::test_backups
