/*
 * Connects the backup jobs to the rest of the record through one hooks object, which the backup
 * service owns. The hooks mostly forward to a service or a free function and reduce its result to
 * what a job needs: a value, or an error text. The config store and the databases must be in the
 * record before the hooks are made, because their pointers are taken once, at construction.
 */
#include "service/host/wiring/backup_wiring.h"

#include "platform/fs/free_space.h"
#include "service/host/backup_project.h"
#include "service/host/busy_guard.h"
#include "service/host/project_changes.h"
#include "service/host/service.h"
#include "service/host/wiring/project_hooks.h"

namespace zephrakon::service {
using namespace core;

namespace {

// The backup jobs' way to the registry, the database side and the web front. It holds plain
// pointers to the record and its services: the shutdown stops the backup service, which waits for
// every job, before the record goes.
class HostBackupHooks : public BackupHooks {
public:
    // The record's registry and database side exist.
    explicit HostBackupHooks(Service& service)
        : host_(&service)
        , config_(service.config.get())
        , databases_(service.databases.get())
    {
    }

    base::Result<BackupProject> lookup_project(const std::string& name) override
    {
        return backup_project(*config_, name);
    }

    base::Result<void> dump_database(const std::string& name, const std::filesystem::path& folder,
                                     const std::atomic<bool>& cancel) override
    {
        // The export's own value is dropped on success; the job learns just that it worked, or the
        // error.
        if (auto done = databases_->export_database(name, folder, cancel); !done)
            return base::failed(done.error());
        return base::succeeded();
    }

    base::Result<std::string> load_database(const std::string& name, const std::filesystem::path& sql,
                                            const std::filesystem::path& extras,
                                            const std::atomic<bool>& cancel) override
    {
        auto loaded = databases_->import_database(name, sql, extras, cancel);
        if (!loaded)
            return base::failed(loaded.error());
        return std::move(*loaded);
    }

    std::optional<std::uint64_t> free_space(const std::filesystem::path& path) override
    {
        return platform::free_space(path);
    }

    base::Result<DatabaseLogin> get_database_login(const std::string& name) override
    {
        // The namespace must be spelled out: a plain get_database_login would find this method
        // first and never reach the free function. The same goes for register_project below.
        return service::get_database_login(*databases_, name);
    }

    base::Result<std::string> register_project(const std::filesystem::path& folder, const std::string& name) override
    {
        return service::register_project(*host_, folder, name);
    }

    base::Result<void> switch_project(const std::string& name, bool on) override
    {
        // Only the on/off choice is handed over; the optional last argument stays unset.
        const auto switched = set_project(*host_, name, on, std::nullopt);
        if (!switched)
            return base::failed(switched.error());
        return base::succeeded();
    }

    base::Result<std::shared_ptr<void>> hold_project(const std::string& name) override
    {
        auto guard = std::make_shared<BusyGuard>(*host_, name);
        // The guard object exists even when it didn't get the name, so held() has to be asked
        // before it is passed on as a hold.
        if (!guard->held())
            return base::failed(busy_refusal(name).message);
        // The pointer to void still runs BusyGuard's destructor when its last copy goes, so the
        // hold lasts as long as the job keeps any copy of the result.
        return std::shared_ptr<void>(std::move(guard));
    }

    void log(const std::string& text) override { host_->note(text); }

private:
    // These pointers are not refreshed, so the record must not swap its config store or database
    // service for another while the hooks live.
    Service* host_;
    ConfigStore* config_;         // the registry's config.json, which the record holds
    DatabaseService* databases_;  // the record's database side
};

}  // namespace

std::unique_ptr<BackupHooks> backup_hooks(Service& service)
{
    return std::make_unique<HostBackupHooks>(service);
}

void make_backups(Service& service, const std::filesystem::path& data_folder)
{
    // The hooks' constructor accepts null pointers without complaint and the methods would then
    // dereference them, so this check has to come before backup_hooks().
    if (!service.config || !service.projects || !service.databases)
        return;
    service.backups = std::make_unique<BackupService>(data_folder, backup_hooks(service));
}

}  // namespace zephrakon::service
