#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace zephrakon::platform {

// A window's post box, shared with other threads: it says whether the window still exists.
struct PostBox;

// Posts messages to one window from any thread. A post to a window that is gone fails; a post
// that was queued before the window went is dropped. Copyable.
class PostTarget {
public:
    PostTarget() = default;
    explicit PostTarget(std::shared_ptr<PostBox> box)
        : box_(std::move(box))
    {
    }
    // False when the window is gone (or there never was one).
    [[nodiscard]] bool post(std::uint32_t message, std::uint64_t wparam, std::int64_t lparam) const;

private:
    std::shared_ptr<PostBox> box_;
};

}  // namespace zephrakon::platform
