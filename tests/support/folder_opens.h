#pragma once

#include <filesystem>

#include "platform/fs/file_descriptor.h"

// How often a folder itself is opened, counted with inotify: each listing of a folder opens it
// once, so a test can see how many times the code it calls listed one.
namespace zephrakon::test {

class FolderOpens {
public:
    // Counts from now; a folder that can't be watched fails the test.
    explicit FolderOpens(const std::filesystem::path& folder);

    // The opens of the folder since the watch began or since the last call. Never waits: the
    // system has queued each open before the call that made it returned.
    [[nodiscard]] int take();

private:
    platform::FileDescriptor queue_;  // the inotify instance; non-blocking
};

}  // namespace zephrakon::test
