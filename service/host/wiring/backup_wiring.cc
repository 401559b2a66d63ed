#include "service/host/wiring/backup_wiring.h"

#include "core/names/database_names.h"
#include "core/projects/project_list.h"
#include "service/host/busy_guard.h"
#include "service/host/project_changes.h"
#include "service/host/requests/refusals.h"
#include "service/host/service.h"
#include "service/host/wiring/project_hooks.h"
#include "service/projects/project_loader.h"

namespace zephrakon::service {
using namespace core;

std::optional<BackupProject> backup_project(Service& service, const std::string& name, std::string& error)
{
    if (!service.config) {
        error = no_data_folder(kKeepsSettings).message;
        return std::nullopt;
    }
    ServiceRefusal refusal;
    const auto settings = service.config->read(refusal);
    if (!settings) {
        error = refusal.message;
        return std::nullopt;
    }
    const Project* project = find_project(settings->projects, name);
    if (project == nullptr) {
        error = "there's no project called " + name;
        return std::nullopt;
    }
    const ConfigResult loaded = load_project_folder(*project);
    const bool has_database = loaded.settings && loaded.errors.empty() && loaded.settings->database.has_value();
    return BackupProject{project->name, project->path, project->on, has_database, project_database_name(*project)};
}

BackupHooks backup_hooks(Service& service)
{
    Service* host = &service;
    BackupHooks hooks;
    hooks.lookup_project = [host](const std::string& name, std::string& error) {
        return backup_project(*host, name, error);
    };
    hooks.dump_database = [host](const std::string& name, const std::filesystem::path& folder,
                                 const std::atomic<bool>& cancel, std::string& error) {
        if (!host->databases) {
            error = no_data_folder(kKeepsSettings).message;
            return false;
        }
        ServiceRefusal refusal;
        const bool done = host->databases->export_database(name, folder, cancel, refusal);
        if (!done)
            error = refusal.message;
        return done;
    };
    hooks.load_database = [host](const std::string& name, const std::filesystem::path& sql,
                                 const std::filesystem::path& extras, const std::atomic<bool>& cancel,
                                 std::string& warning, std::string& error) {
        if (!host->databases) {
            error = no_data_folder(kKeepsSettings).message;
            return false;
        }
        ServiceRefusal refusal;
        const bool done = host->databases->import_database(name, sql, extras, cancel, refusal, &warning);
        if (!done)
            error = refusal.message;
        return done;
    };
    hooks.get_database_login = [host](const std::string& name, std::string& error) {
        return get_database_login(*host, name, error);
    };
    hooks.register_project = [host](const std::filesystem::path& folder, const std::string& name, std::string& error) {
        return register_project(*host, folder, name, error);
    };
    hooks.switch_project = [host](const std::string& name, bool on, std::string& error) {
        ServiceRefusal refusal;
        if (!host->projects || !set_project(*host, name, on, std::nullopt, refusal)) {
            error = host->projects ? refusal.message : no_data_folder(kKeepsSettings).message;
            return false;
        }
        return true;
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
