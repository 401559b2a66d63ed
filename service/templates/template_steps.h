#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/projects/project_template.h"
#include "service/templates/template_job.h"
#include "service/templates/template_service.h"

// The steps of a template (a tool with its arguments, such as Composer creating the project), run
// one after the other in the new project's folder with the versions chosen for it.
namespace zephrakon::service {

// Where one job's steps run.
struct StepPlace {
    std::filesystem::path target;                // the new project's folder: each step's working folder
    std::filesystem::path job_folder;            // the steps' tools resolve here; their output files go here
    std::filesystem::path data_folder;           // the installed runtimes
    std::string name;                            // the project's name, for {name}
    std::string folder_note;                     // " The folder <target> is left as it is."
    core::ProcessGroupLedger* ledger = nullptr;  // notes each step's process group; may be null
};

// Runs each step in order, its output lines logged, each stopped after 20 minutes or when the job
// is cancelled (checked every 250 ms). Nothing when every step ended with exit code 0; otherwise
// how the job ends.
[[nodiscard]] std::optional<JobEnd> run_template_steps(TemplateJob& job, const core::ProjectTemplate& project_template,
                                                       const StepPlace& place);

}  // namespace zephrakon::service
