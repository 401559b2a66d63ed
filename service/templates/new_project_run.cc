/*
 * Makes a new project from a template: TemplateService::run looks the template up, settles its
 * settings and runtimes, installs what is missing, fills the target folder, runs the template's
 * steps, registers the project and writes its database login. A NewProject carries the results
 * from stage to stage, so the stages depend on their order. Each helper stage returns a JobEnd to
 * end the job, which run passes straight on. Cancelling is cooperative: the job's flag is looked
 * at between certain stages and handed to the runtime install.
 */
#include <system_error>

#include "core/encodings/text_paths.h"
#include "core/files/empty_folder.h"
#include "core/files/file_io.h"
#include "core/mariadb/env_lines.h"
#include "core/projects/project_file_edits.h"
#include "core/projects/project_settings_check.h"
#include "core/projects/template_use.h"
#include "core/runtimes/installed_runtimes.h"
#include "core/runtimes/tool_resolution.h"
#include "core/settings/data_folder.h"
#include "platform/system_error.h"
#include "service/templates/template_files.h"
#include "service/templates/template_service.h"
#include "service/templates/template_steps.h"

// The work of one new-project job, stage by stage. A stage answers how the job ends, or nothing
// to go on; a failure after the folder was made leaves the folder as it is and says so.
namespace zephrakon::service {
using namespace core;

namespace fs = std::filesystem;

namespace {

// 1 MiB, the cap for reading .env, .env.example and wp-config-sample.php; it doesn't limit what is
// written.
constexpr std::size_t ProjectTextFileLimit = 1048576;
constexpr std::string_view ProjectFile = "zephrakon.json";

JobEnd failed(std::string message)
{
    return {"failed", std::move(message)};
}

// Only polls the flag, so a cancel takes effect when run next asks, not in the middle of a stage.
std::optional<JobEnd> cancelled(const TemplateJob& job)
{
    if (!job.cancel.load())
        return std::nullopt;
    return JobEnd{"cancelled", "cancelled"};
}

// What one run works with.
struct NewProject {
    ProjectTemplate project_template;
    std::string settings_text;  // zephrakon.json as the new project gets it
    // Parsed from settings_text after the requested versions went in; a later change to the text
    // would leave this and the runtimes out of step.
    ProjectSettings settings;
    std::vector<RuntimeNeed> runtimes;
    // This and the two texts below stay empty until run has the runtimes in place, so earlier
    // stages can't use them in messages.
    fs::path target;
    std::string target_text;
    std::string folder_note;  // " The folder <target> is left as it is."
};

// Runs before anything is installed or made, so settings that are refused here leave no folder
// behind.
std::optional<JobEnd> choose_versions(const CreateRequest& request, NewProject& project)
{
    project.settings_text = project.project_template.config.is_null() ? std::string("{}\n")
                                                                      : project.project_template.config.dump(2) + "\n";
    // Each edit works on the text the previous one produced, so all the choices add up. A key that
    // isn't a runtime's is skipped without an error.
    for (const auto& [key, version] : request.versions) {
        const auto runtime_key = parse_runtime_key(key);
        if (!runtime_key)
            continue;
        auto changed = apply_project_setting(project.settings_text, *runtime_key, key, version);
        if (!changed)
            return failed(changed.error());
        project.settings_text = std::move(*changed);
    }
    // The check comes after the edits, so it covers the requested versions too, and the runtime
    // list is drawn from the settings it returns.
    ConfigResult checked = check_project_settings(project.settings_text);
    if (!checked.settings)
        return failed("the project's settings can't be used");
    project.settings = std::move(*checked.settings);
    project.runtimes = template_runtimes(project.project_template, project.settings);
    return std::nullopt;
}

// Lists the runtimes anew on each call, which lets copy_runtime find one that ensure_runtime
// installed earlier in the same job.
std::optional<InstalledRuntime> installed(const fs::path& data_folder, const RuntimeNeed& need)
{
    return choose_runtime(list_installed_runtimes(DataFolder(data_folder).runtimes()), need.first, need.second);
}

std::optional<JobEnd> make_target(TemplateJob& job, const NewProject& project)
{
    if (!is_missing_or_empty_folder(project.target))
        return failed(project.target_text + " already exists and isn't an empty folder");
    set_job_step(job, "Making " + project.target_text);
    std::error_code error;
    // Makes one level only, so the parent must exist already. A folder that is there already is no
    // error for this call.
    fs::create_directory(project.target, error);
    if (error)
        return failed("couldn't make " + project.target_text + ": " + platform::system_error_text(error));
    // Looks again because create_directory also succeeds on an existing folder: files that
    // appeared since the first check end the job before anything is copied over them.
    if (!is_missing_or_empty_folder(project.target))
        return failed("couldn't make " + project.target_text);
    return std::nullopt;
}

// Must run before write_files: copy_template_files overwrites existing files, so copying later
// would replace the template's own files with the runtime's.
std::optional<JobEnd> copy_runtime(TemplateJob& job, const fs::path& data_folder, const NewProject& project)
{
    const std::string& kind = project.project_template.copy;
    if (kind.empty())
        return std::nullopt;
    std::string version;
    // Finds the version settled for the copied kind: with copy "wordpress" and the needs php 8.4
    // and wordpress 6.8, it is "6.8". Without a matching need it stays empty.
    for (const RuntimeNeed& need : project.runtimes)
        if (need.first == kind)
            version = need.second;
    const auto runtime = installed(data_folder, {kind, version});
    if (!runtime)
        return failed(titled_runtime(kind, version) + " isn't installed." + project.folder_note);
    set_job_step(job, "Copying " + titled_runtime(runtime->name, runtime->version) + "…");
    if (const auto copied = copy_template_files(runtime->folder, project.target); !copied)
        return failed(copied.error() + "." + project.folder_note);
    return std::nullopt;
}

// Paths are checked one by one as the files are written, so a refused path can leave the files
// before it in the folder.
std::optional<JobEnd> write_files(TemplateJob& job, const NewProject& project)
{
    for (const TemplateFile& file : project.project_template.files) {
        // A relative path of plain names only: nothing is written outside the new project.
        if (!is_safe_template_path(file.path))
            return failed("the template's file " + file.path + " isn't a plain path inside the project." +
                          project.folder_note);
        if (auto written = write_text_file(project.target / utf8_to_path(file.path), file.text); !written)
            return failed(written.error() + "." + project.folder_note);
        add_job_line(job, "Wrote " + file.path);
    }
    return std::nullopt;
}

// Runs after the steps, since they may make this file themselves. Without one, the whole settings
// text is written.
std::optional<JobEnd> write_project_file(const NewProject& project)
{
    const fs::path file = project.target / ProjectFile;
    std::error_code status_error;
    if (!fs::exists(file, status_error)) {
        if (auto written = write_text_file(file, project.settings_text); !written)
            return failed(written.error() + "." + project.folder_note);
        return std::nullopt;
    }
    // A step made the file: only the runtime choices are set in it.
    const nlohmann::ordered_json chosen = nlohmann::ordered_json::parse(project.settings_text, nullptr, false);
    // Only string values under runtime keys are carried over; the template's other settings don't
    // reach a file that exists already.
    for (const auto& [key, value] : chosen.items()) {
        const auto runtime_key = parse_runtime_key(key);
        if (!runtime_key || !value.is_string())
            continue;
        if (auto set = set_project_setting(project.target, *runtime_key, key, value.get<std::string>()); !set)
            return failed(set.error() + "." + project.folder_note);
    }
    return std::nullopt;
}

std::string read_limited_or_empty(const fs::path& path)
{
    return read_file_limited(path, ProjectTextFileLimit).value_or("");
}

// The project is registered by now, so failures say it was made and leave out the folder note. A
// template may ask for both files.
std::optional<JobEnd> write_database_lines(TemplateJob& job, const NewProject& project, const DatabaseLogin& login)
{
    if (project.project_template.env) {
        std::string text = read_limited_or_empty(project.target / ".env");
        if (text.empty())
            text = read_limited_or_empty(project.target / ".env.example");
        // The pairs depend on the database values the project has now as well as on the login, so
        // they are worked out before .env is written.
        const EnvPairs pairs = env_database_values(read_env_database(project.target), login);
        if (auto written = write_sensitive_file(project.target / ".env", set_env_values(text, pairs)); !written)
            return failed("the project was made, but .env couldn't be written: " + written.error());
        add_job_line(job, "Wrote the database lines into .env");
    }
    if (project.project_template.wordpress) {
        // A sample that can't be read and one that fill_wp_config refuses end the same way, with
        // no wp-config.php written.
        const auto sample = read_file_limited(project.target / "wp-config-sample.php", ProjectTextFileLimit);
        const auto filled = sample ? fill_wp_config(*sample, login) : std::nullopt;
        if (!filled)
            return failed("the project was made, but wp-config.php couldn't be written");
        if (auto written = write_sensitive_file(project.target / "wp-config.php", *filled); !written)
            return failed("the project was made, but wp-config.php couldn't be written: " + written.error());
        add_job_line(job, "Wrote wp-config.php");
    }
    return std::nullopt;
}

}  // namespace

// job_folder is set only once the work folder stage is reached; on earlier returns it keeps the
// caller's value.
JobEnd TemplateService::run(TemplateJob& job, const CreateRequest& request, std::optional<fs::path>& job_folder)
{
    NewProject project;
    std::string error;
    base::Result<ProjectTemplate> found = hooks_->lookup_template(request.template_id);
    if (!found)
        return failed(found.error().empty() ? "there's no template called " + request.template_id : found.error());
    project.project_template = std::move(*found);
    if (auto end = choose_versions(request, project))
        return *end;

    // Runtimes come before the target folder, so a failed or cancelled install leaves no half-made
    // project; its message therefore has no folder note.
    for (const RuntimeNeed& need : project.runtimes) {
        if (auto end = cancelled(job))
            return *end;
        if (installed(data_folder_, need))
            continue;
        set_job_step(job, "Installing " + titled_runtime(need.first, need.second) + "…");
        const auto progress = [&job](const std::string& text) { set_job_progress(job, text); };
        const base::Result<void> ensured = hooks_->ensure_runtime(need.first, need.second, job.cancel, progress);
        if (ensured)
            continue;
        // An install stopped by the cancel flag also comes back as an error; asking first reports
        // it as cancelled, not failed.
        if (auto end = cancelled(job))
            return *end;
        return failed("couldn't install " + titled_runtime(need.first, need.second) + ": " + ensured.error());
    }

    project.target = request.parent / utf8_to_path(request.name);
    project.target_text = path_to_utf8(project.target);
    project.folder_note = " The folder " + project.target_text + " is left as it is.";
    if (auto end = make_target(job, project))
        return *end;
    if (auto end = copy_runtime(job, data_folder_, project))
        return *end;
    if (auto end = write_files(job, project))
        return *end;

    const fs::path work = DataFolder(data_folder_).template_job_work(job.id);
    std::error_code ignored;
    // Clears what an earlier use of the same job id may have left, so the steps don't meet old
    // files.
    fs::remove_all(work, ignored);
    fs::create_directories(work, ignored);
    job_folder = work;
    if (!project.project_template.steps.empty()) {
        // This copy goes to the work folder, not the project; write_project_file deals with the
        // project's own file after the steps.
        if (auto written = write_text_file(work / ProjectFile, project.settings_text); !written)
            return failed(written.error() + "." + project.folder_note);
        const StepPlace place{project.target, work, data_folder_, request.name, project.folder_note, ledger_};
        if (auto end = run_template_steps(job, project.project_template, place))
            return *end;
    }
    if (auto end = write_project_file(project))
        return *end;
    // The last look at the flag before registering; a cancel seen here keeps the project out of
    // the registry.
    if (auto end = cancelled(job))
        return *end;

    set_job_step(job, "Adding the project…");
    const base::Result<std::string> registered = hooks_->register_project(project.target, request.name);
    if (!registered)
        return failed("couldn't add the project: " + registered.error() + project.folder_note);
    {
        // The block frees the lock before the database hook is called, so it isn't held during
        // that work.
        const std::lock_guard guard(job.lock);
        job.project = *registered;
    }
    if (auto end = cancelled(job))
        return *end;

    // The login is asked for only when the settings have a database and the template has a file to
    // put it in.
    if (project.settings.database && (project.project_template.env || project.project_template.wordpress)) {
        set_job_step(job, "Setting up the database…");
        const base::Result<DatabaseLogin> login = hooks_->get_database_login(*registered);
        if (!login)
            return failed("the project was made, but its database couldn't be set up: " + login.error());
        if (auto end = write_database_lines(job, project, *login))
            return *end;
    }
    set_job_step(job, "Done");
    return {"done", ""};
}

}  // namespace zephrakon::service
