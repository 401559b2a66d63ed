/*
 * Answers three small questions for the wizard from the values passed in, keeping no state of its
 * own.
 */
#include "window/wizard/wizard_state.h"

namespace zephrakon::window {

std::string new_project_folder(const Snapshot& snapshot)
{
    return snapshot.projects_dir;
}

bool creation_busy(const WizardState& state, const CreateJob& job)
{
    // An empty or unfamiliar state counts as busy too, so a job with no status yet is not taken
    // for finished.
    if (!state.open || state.step != WizardStep::making || job.ended)
        return false;
    return job.state != "done" && job.state != "failed" && job.state != "cancelled";
}

bool typed_name_character(char32_t character)
{
    return character == U'-' || (character >= U'0' && character <= U'9') || (character >= U'a' && character <= U'z') ||
        (character >= U'A' && character <= U'Z');
}

}  // namespace zephrakon::window
