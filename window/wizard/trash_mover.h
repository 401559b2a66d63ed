#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "window/projects/remove_question.h"
#include "window/wizard/trash_guard.h"

// Moves a removed project's folder to the Trash on short-lived threads, after the same checks
// that decided whether to offer it, and hands each check's and move's outcome to the main window
// through one announcement. Start, busy and take run on the UI thread; the threads only append.
namespace zephrakon::window {

enum class TrashStatus : std::uint8_t {
    moved = 1,   // the folder is in the Trash beside its .trashinfo
    gone = 3,    // the folder had left its place by other means
    failed = 4,  // the folder is still there (or was never touched); message says why
};

struct TrashMoveResult {
    std::string name;      // as the caller gave it
    std::uint8_t tag = 0;  // as the caller gave it (1 when the project's database was dropped)
    TrashStatus status = TrashStatus::failed;
    std::string message;  // why the folder stayed; empty unless failed
    std::string trashed;  // where the folder went, when moved
};

struct TrashCheckResult {
    std::string name;
    std::string folder;
    FolderVerdict verdict = FolderVerdict::nothing;
};

// The texts a move's failure may give, in the window's language.
struct TrashTexts {
    std::string refused;            // the rules forbid the move
    std::string missing;            // the folder isn't there any more
    std::string other_file_system;  // no Trash on the folder's file system
};

class TrashMover {
public:
    // Called on a job thread, under the mover's lock, once per appended result.
    using Announce = std::function<void()>;

    TrashMover();
    // A thread that ends later appends its result but announces it to no one.
    ~TrashMover();
    TrashMover(const TrashMover&) = delete;
    TrashMover& operator=(const TrashMover&) = delete;

    void set_target(Announce announce);
    // One TrashCheckResult follows: nothing when refused, move_to_trash when the folder's file
    // system has a Trash, no_trash when not.
    void start(const std::string& name, const std::string& folder, const TrashGuard& guard);
    // One TrashMoveResult follows; busy() until then.
    void start_remove(const std::string& name, std::uint8_t tag, const std::string& folder, const TrashGuard& guard,
                      const TrashTexts& texts);
    [[nodiscard]] bool busy() const;
    // Every pending result, oldest first; the list is empty afterwards.
    [[nodiscard]] std::vector<TrashMoveResult> take_finished();
    [[nodiscard]] std::vector<TrashCheckResult> take_results();

    struct Shared {
        mutable std::mutex lock;
        Announce announce;                      // none until the window is made
        std::vector<TrashMoveResult> finished;  // moves that ended and weren't taken
        std::vector<TrashCheckResult> checks;   // checks that ended and weren't taken
        int running = 0;                        // moves started and not yet ended
    };

private:
    // Shared with every job thread, so it outlives the window while one still runs.
    std::shared_ptr<Shared> shared_;
};

// The synchronous move a move thread runs: the checks again, then the rename into the Trash.
[[nodiscard]] TrashMoveResult trash_folder(const std::string& name, std::uint8_t tag, const std::string& folder,
                                           const TrashGuard& guard, const TrashTexts& texts);

// The check's verdict on the folder.
[[nodiscard]] FolderVerdict trash_verdict(const std::string& folder, const TrashGuard& guard);

}  // namespace zephrakon::window
