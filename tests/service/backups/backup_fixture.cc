/*
 * Stands in for the registry and the database server in the backup tests. The fixture owns one
 * BackupService, built at first use, whose hooks refer back to the fixture and answer from its
 * lists and flags. A test sets those fields, starts a job and waits in finished() or back_up(),
 * while the job reads and changes the same fields through the hooks under `lock`. A test must
 * therefore let `lock` go before it waits for a job, or the job stalls in its next hook that
 * locks.
 */
#include "tests/service/backups/backup_fixture.h"

#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "core/protocol/registry_codes.h"
#include "service/host/requests/backup_answers.h"
#include "tests/support/wait_until.h"

namespace zephrakon::service::test_backups {
using namespace core;

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The database name the registry gives a project: its name with '-' as '_'.
std::string database_of(std::string name)
{
    // "my-shop" becomes "my_shop"; "a-b" and "a_b" would end up with the same database name.
    for (char& character : name)
        character = character == '-' ? '_' : character;
    return name;
}

// The flag is an atomic the job owns, with no wake-up of its own: it is polled, with the fixture's
// lock let go meanwhile as a wait on `changed` would.
void wait_for_cancel(std::unique_lock<std::mutex>& hold, const std::atomic<bool>& cancel)
{
    // `hold` must own the lock on entry and owns it again on return. The wait's result is dropped:
    // after 20 seconds without a cancel the callers answer "cancelled" all the same.
    hold.unlock();
    (void)zephrakon::test::wait_until([&] { return cancel.load(); }, std::chrono::seconds(20));
    hold.lock();
}

}  // namespace

// `temp` is declared ahead of `data` and `projects`, so it is ready when their paths are formed
// from it.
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
    // Built without a lock, so the first call has to come before a test starts threads of its own.
    // `service_` is the last member and is destroyed first, while the fields its hooks refer to
    // still exist.
    if (!service_)
        service_ = std::make_unique<BackupService>(data, hooks());
    return *service_;
}

namespace {

// The hooks over the fixture's registry in memory and its database side of plain files.
class FixtureHooks : public BackupHooks {
public:
    explicit FixtureHooks(BackupFixture& fixture)
        : fixture_(fixture)
    {
    }

    base::Result<BackupProject> lookup_project(const std::string& name) override
    {
        std::lock_guard hold(fixture_.lock);
        for (const BackupProject& project : fixture_.registered)
            if (project.name == name)
                return project;
        return base::refused(protocol::codes::UnknownProject, "there's no project called " + name);
    }

    base::Result<void> dump_database(const std::string&, const fs::path& folder,
                                     const std::atomic<bool>& cancel) override
    {
        std::unique_lock hold(fixture_.lock);
        if (fixture_.dump_blocks) {
            wait_for_cancel(hold, cancel);
            return base::failed("cancelled");
        }
        // The stream is a temporary, closed at the end of the statement, so the dump is written
        // out before success is reported.
        std::ofstream(folder / "database.sql", std::ios::binary)
            << "INSERT INTO t VALUES ('" << fixture_.today_database << "');\n";
        return base::succeeded();
    }

    base::Result<std::string> load_database(const std::string&, const fs::path& sql, const fs::path&,
                                            const std::atomic<bool>& cancel) override
    {
        // Runs before the lock is taken, so the callback may lock the fixture itself; the mutex
        // isn't recursive.
        if (fixture_.before_load)
            fixture_.before_load();
        std::ifstream input(sql, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
        std::unique_lock hold(fixture_.lock);
        if (fixture_.load_blocks) {
            // Counted under the lock before the notification, so a test woken through `changed`
            // finds this load in the count.
            ++fixture_.loads_waiting;
            fixture_.changed.notify_all();
            wait_for_cancel(hold, cancel);
            --fixture_.loads_waiting;
            return base::failed("cancelled");
        }
        // Recorded ahead of the failure check, so a load told to fail still shows up in `loaded`;
        // a blocked one doesn't.
        fixture_.loaded.push_back(text);
        if (fixture_.load_failure) {
            // Copied out before reset() destroys the text. The failure is then used up, and the
            // next load succeeds.
            const std::string failure = *fixture_.load_failure;
            fixture_.load_failure.reset();
            return base::failed(failure);
        }
        return std::string();
    }

    std::optional<std::uint64_t> free_space(const fs::path&) override { return std::nullopt; }

    base::Result<DatabaseLogin> get_database_login(const std::string& name) override
    {
        std::lock_guard hold(fixture_.lock);
        if (fixture_.login_fails)
            return base::failed("the server didn't start");
        return DatabaseLogin{3307, database_of(name), database_of(name), "new-secret"};
    }

    base::Result<std::string> register_project(const fs::path& folder, const std::string& name) override
    {
        std::lock_guard hold(fixture_.lock);
        fixture_.registered.push_back({name, folder, true, true, database_of(name)});
        return name;
    }

    base::Result<void> switch_project(const std::string& name, bool on) override
    {
        std::lock_guard hold(fixture_.lock);
        // Only switching on can fail, and unlike `load_failure` this one stays set. A failed
        // switch isn't noted in `switches`.
        if (on && fixture_.switch_on_failure)
            return base::failed(*fixture_.switch_on_failure);
        fixture_.switches.push_back(name + (on ? " on" : " off"));
        return base::succeeded();
    }

    base::Result<std::shared_ptr<void>> hold_project(const std::string& name) override
    {
        std::lock_guard hold(fixture_.lock);
        if (fixture_.hold_refused || fixture_.held.contains(name))
            return base::failed(name + " is being renamed or removed just now; try again in a moment");
        fixture_.held.insert(name);
        BackupFixture* fixture = &fixture_;
        // The pointer owns nothing; it is non-null and its deleter takes the busy mark away when
        // the last copy goes. The deleter captures the fixture, not the hooks object, and locks,
        // so that last copy mustn't be dropped with `lock` held.
        return std::shared_ptr<void>(static_cast<void*>(fixture), [fixture, name](void*) {
            std::lock_guard release(fixture->lock);
            fixture->held.erase(name);
        });
    }

    void log(const std::string& text) override
    {
        std::lock_guard hold(fixture_.lock);
        fixture_.logged.push_back(text);
    }

private:
    BackupFixture& fixture_;
};

}  // namespace

std::unique_ptr<BackupHooks> BackupFixture::hooks()
{
    return std::make_unique<FixtureHooks>(*this);
}

json BackupFixture::finished(std::int64_t id)
{
    json status;
    const bool ended = zephrakon::test::wait_until(
        [&] {
            // An unknown id gives null, which counts as not ended, so the wait then runs its full
            // 20 seconds.
            const auto job = service().job(id);
            status = job ? backup_job_json(*job) : json();
            return status.is_object() && status["state"] != "running";
        },
        std::chrono::seconds(20));
    // A job's scratch is gone by the time anyone can see it ended.
    EXPECT_FALSE(ended && fs::exists(data / "backups" / ("job-" + std::to_string(id))));
    return ended ? status : json();
}

fs::path BackupFixture::back_up(const std::string& name, const std::string& file)
{
    const fs::path zip = temp / "backups" / file;
    const auto id = service().backup({name, zip, true, std::nullopt});
    if (!id)
        return {};
    const json status = finished(*id);
    // A refused, failed or unfinished backup gives an empty path. The is_object() check comes
    // first because a null status can't be indexed by key.
    return status.is_object() && status["state"] == "done" ? zip : fs::path();
}

}  // namespace zephrakon::service::test_backups
