/*
 * Connects new-project jobs to the rest of the service through a hooks object that holds only a
 * reference to the service record. Each hook forwards to a free function: two are defined here,
 * for finding a template and waiting for a runtime install, and two come from the project hooks.
 * The template service is made last, once the services its hooks use exist.
 */
#include "service/host/wiring/template_wiring.h"

#include <chrono>
#include <thread>

#include "core/numbers/progress_percent.h"
#include "service/host/service.h"
#include "service/host/wiring/project_hooks.h"
#include "service/runtimes/runtime_service.h"

namespace zephrakon::service {
using namespace core;

namespace {

// How often a waiting new-project job looks at the install it asked for.
constexpr auto InstallPoll = std::chrono::milliseconds(500);

// Scans the list in order and gives the first template with this id; ids are compared exactly.
base::Result<ProjectTemplate> lookup_template(Service& service, const std::string& id)
{
    ZEPH_TRY(auto templates, service.runtimes->templates(false));
    for (ProjectTemplate& project_template : templates)
        if (project_template.id == id)
            return std::move(project_template);
    return base::failed("the runtime list has no template called " + id);
}

// Starts an install job and polls it until it ends, blocking the calling job's thread meanwhile. A
// cancel request is noticed at the next poll, so up to about half a second later; it ends this
// wait, and the install job itself is not told from here.
base::Result<void> ensure_runtime(Service& service, const std::string& kind, const std::string& version,
                                  const std::atomic<bool>& cancel,
                                  const std::function<void(const std::string&)>& progress)
{
    const auto id = service.runtimes->start_job(kind, version);
    if (!id)
        return base::failed(id.error());
    for (;;) {
        const std::optional<RuntimeJobView> status = service.runtimes->job(*id);
        if (!status)
            return base::failed("the install was forgotten");
        const std::string& state = status->state;
        if (state == "done")
            return base::succeeded();
        // The job's message is preferred; without one the bare state word, such as "failed",
        // becomes the refusal text.
        if (state == "failed" || state == "cancelled")
            return base::failed(status->message.empty() ? state : status->message);
        // Tested after the end states, so an install that is already done counts as a success even
        // when a cancel came in.
        if (cancel.load())
            return base::failed("cancelled");
        // No percentage can be given while the total is unknown (0), and calling an empty progress
        // function would throw.
        if (state == "downloading" && status->total != 0 && progress) {
            // Shows the version the job reports, or the requested one until it reports any.
            const std::string shown = status->version.empty() ? version : status->version;
            const std::uint64_t percent = core::progress_percent(status->received, status->total);
            progress("Downloading " + kind + " " + shown + "… " + std::to_string(percent) + "%");
        }
        std::this_thread::sleep_for(InstallPoll);
    }
}

// The new-project jobs' way to the runtime, registry and database services of the record.
class ServiceTemplateHooks final : public TemplateHooks {
public:
    explicit ServiceTemplateHooks(Service& service)
        : service_(service)
    {
    }
    base::Result<ProjectTemplate> lookup_template(const std::string& id) override
    {
        // The full qualification is needed: inside the class the member of the same name hides the
        // free function.
        return zephrakon::service::lookup_template(service_, id);
    }
    base::Result<void> ensure_runtime(const std::string& kind, const std::string& version,
                                      const std::atomic<bool>& cancel,
                                      const std::function<void(const std::string&)>& progress) override
    {
        return zephrakon::service::ensure_runtime(service_, kind, version, cancel, progress);
    }
    base::Result<std::string> register_project(const std::filesystem::path& folder, const std::string& name) override
    {
        return zephrakon::service::register_project(service_, folder, name);
    }
    base::Result<DatabaseLogin> get_database_login(const std::string& name) override
    {
        return zephrakon::service::get_database_login(*service_.databases, name);
    }

private:
    Service& service_;  // the record; the shutdown stops the template service first
};

}  // namespace

std::unique_ptr<TemplateHooks> template_hooks(Service& service)
{
    return std::make_unique<ServiceTemplateHooks>(service);
}

void make_templates(Service& service, const std::filesystem::path& data_folder)
{
    // The hooks dereference these services without checking, so all three must exist first.
    // Otherwise service.templates is left as it was, and the shutdown tests it for null before
    // stopping it.
    if (service.runtimes && service.projects && service.databases)
        service.templates =
            std::make_unique<TemplateService>(data_folder, template_hooks(service), service.process_groups.get());
}

}  // namespace zephrakon::service
