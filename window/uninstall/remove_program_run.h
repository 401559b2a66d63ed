#pragma once

#include <string>

// The removal run: the window program started again with "--remove-program" and its notes once
// the user's clean-up is done. It waits for the old window program to end, has the setup library
// remove the installed product (the package engine itself when the library is missing), and last
// deletes its own staging folder; Linux lets a running program delete its own file and folder.
namespace zephrakon::window {

// The exit code: the removal's result (0 removed), or 1 when the notes are missing or damaged or
// the program couldn't be removed.
[[nodiscard]] int remove_program_phase(const std::string& notes_path);

// Deletes the folder of the running program when it is a staging folder directly in the user's
// staging root; any other folder is left alone.
void delete_own_stage();

}  // namespace zephrakon::window
