/*
 * Removes the installed product from a process that runs out of a staged copy.
 * remove_program_phase matches the notes with what is installed, waits for the parent, then leaves
 * the removal to the setup library or, when that can't be loaded, calls the package engine. The
 * shared flag ui_ready is set at the start and decides whether warn shows a message box besides
 * its line on stderr.
 */
#include "window/uninstall/remove_program_run.h"

#include <chrono>
#include <cstdio>

#include "core/version/product_version.h"
#include "platform/fs/files.h"
#include "platform/fs/folder_identity.h"
#include "platform/fs/no_follow_removal.h"
#include "platform/installer/install_places.h"
#include "platform/installer/package_install.h"
#include "platform/installer/user_staging.h"
#include "platform/process/own_process.h"
#include "platform/process/process_probe.h"
#include "platform/ui/questions.h"
#include "platform/ui/ui_loop.h"
#include "setup/setup_binding.h"
#include "window/uninstall/removal_notes.h"

namespace zephrakon::window {

namespace {

constexpr auto ParentWait = std::chrono::milliseconds(20000);

// Whether the toolkit came up, so that a message box can be shown.
bool ui_ready = false;

void warn(const std::string& text)
{
    std::fprintf(stderr, "Zephrakon: %s\n", text.c_str());
    if (ui_ready)
        platform::show_message(nullptr, platform::MessageKind::warning, "Zephrakon", text, "OK", false);
}

// The notes when they name the product that is installed now.
std::optional<RemovalNotes> notes_of_installed(const std::string& notes_path, const platform::InstallPlaces& places)
{
    const auto text = platform::read_whole_file(notes_path, RemovalNotesLimit);
    auto notes = text ? read_removal_notes(*text) : std::nullopt;
    const auto installed = platform::find_related_product(places.products_folder, ZEPHRAKON_UPGRADE_CODE);
    // If the installed product has another code by now, the notes are refused with the same
    // warning as damaged ones, so a stale file can't remove a different product.
    if (!notes || !installed || installed->product_code != notes->product)
        return std::nullopt;
    return notes;
}

int remove_through_library(const setup::SetupLibrary& library, const RemovalNotes& notes)
{
    // The joined texts need names of their own: args holds bare pointers into them, which must
    // stay valid until the library call returns.
    const std::string kept = join_lines(notes.kept);
    const std::string problems = join_lines(notes.problems);
    ZephrakonRemoveProgramArgs args{};
    args.size = sizeof args;
    args.product_code = notes.product.c_str();
    args.left = notes.x;
    args.top = notes.y;
    args.deleted = notes.deleted.c_str();
    args.kept = kept.c_str();
    args.problems = problems.c_str();
    args.data_folder = notes.data_folder.c_str();
    args.version = core::product_version().data();
    return static_cast<int>(library.remove_program(&args));
}

int remove_notes_product(const RemovalNotes& notes, const platform::InstallPlaces& places)
{
    // The result of the wait is dropped: after 20 s the removal goes on even if the parent still
    // runs.
    if (notes.parent != 0)
        (void)platform::wait_for_pid_exit(static_cast<int>(notes.parent), ParentWait);
    const auto library = setup::load_setup_library();
    // Once the library is loaded its result is final; the package engine isn't tried after a
    // failure there.
    if (library)
        return remove_through_library(**library, notes);
    // Starts as the reason the library didn't load, so the warning has a text even when the engine
    // reports none; each error message of the engine replaces the one before.
    std::string error = library.error();
    const auto result = platform::remove_product(notes.product, places, [&](const platform::InstallerMessage& message) {
        if (message.kind == platform::InstallerMessageKind::error)
            error = message.text;
        return platform::InstallerAnswerContinue;
    });
    if (result == platform::InstallSucceeded)
        return 0;
    warn("Zephrakon's program couldn't be removed (" + error + ").");
    return 1;
}

}  // namespace

void delete_own_stage()
{
    const auto program = platform::own_program_path();
    const auto root = platform::user_staging_root();
    if (!program || !root)
        return;
    const auto folder = program->parent_path();
    // The name is tested as well as the parent because the whole tree goes: a folder in the
    // staging root with another kind of name stays.
    if (platform::is_update_stage_name(folder.filename().string()) && platform::same_file(folder.parent_path(), *root))
        (void)platform::remove_tree_no_follow(folder, {});
}

int remove_program_phase(const std::string& notes_path)
{
    // A toolkit that doesn't come up isn't fatal: the removal still runs, and the warnings of this
    // code go to stderr alone.
    const auto loop = platform::UiLoop::create();
    ui_ready = loop.ok();
    const auto places = platform::default_install_places(std::nullopt);
    const auto notes = places ? notes_of_installed(notes_path, *places) : std::nullopt;
    int code = 1;
    if (!notes)
        warn("Zephrakon's uninstall couldn't go on: its notes are missing or damaged.");
    else
        code = remove_notes_product(*notes, *places);
    // Runs after a failure too, and only once the notes are in memory, since their file lies in
    // the same folder as the staged program.
    delete_own_stage();
    return code;
}

}  // namespace zephrakon::window
