#include "service/host/wiring/backup_wiring.h"

#include "service/host/backup_project.h"
#include "service/host/busy_guard.h"
#include "service/host/project_changes.h"
#include "service/host/refusals.h"
#include "service/host/service.h"
#include "service/host/wiring/project_hooks.h"

namespace zephrakon::service {
using namespace core;

BackupHooks backup_hooks(Service& service)
{
    Service* host = &service;
    BackupHooks hooks;
    hooks.lookup_project = [host](const std::string& name, std::string& error) {
        return value_or_error(backup_project(*host, name), error);
    };
    hooks.dump_database = [host](const std::string& name, const std::filesystem::path& folder,
                                 const std::atomic<bool>& cancel, std::string& error) {
        if (!host->databases) {
            error = no_data_folder(kKeepsSettings).message;
            return false;
        }
        const auto done = host->databases->export_database(name, folder, cancel);
        if (!done)
            error = done.error();
        return done.ok();
    };
    hooks.load_database = [host](const std::string& name, const std::filesystem::path& sql,
                                 const std::filesystem::path& extras, const std::atomic<bool>& cancel,
                                 std::string& warning, std::string& error) {
        if (!host->databases) {
            error = no_data_folder(kKeepsSettings).message;
            return false;
        }
        auto done = host->databases->import_database(name, sql, extras, cancel);
        if (!done) {
            error = done.error();
            return false;
        }
        warning = std::move(*done);
        return true;
    };
    hooks.get_database_login = [host](const std::string& name, std::string& error) {
        return value_or_error(get_database_login(*host, name), error);
    };
    hooks.register_project = [host](const std::filesystem::path& folder, const std::string& name, std::string& error) {
        return value_or_error(register_project(*host, folder, name), error);
    };
    hooks.switch_project = [host](const std::string& name, bool on, std::string& error) {
        if (!host->projects) {
            error = no_data_folder(kKeepsSettings).message;
            return false;
        }
        const auto switched = set_project(*host, name, on, std::nullopt);
        if (!switched)
            error = switched.error();
        return switched.ok();
    };
    hooks.hold_project = [host](const std::string& name, std::string& error) -> std::shared_ptr<void> {
        auto guard = std::make_shared<BusyGuard>(*host, name);
        if (guard->held())
            return guard;
        error = busy_refusal(name).message;
        return nullptr;
    };
    hooks.log = [host](const std::string& text) { host->note(text); };
    return hooks;
}

void make_backups(Service& service, const std::filesystem::path& data_folder)
{
    service.backups = std::make_unique<BackupService>(data_folder, backup_hooks(service));
}

}  // namespace zephrakon::service
