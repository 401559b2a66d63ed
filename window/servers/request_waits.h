#pragma once

#include <iterator>
#include <map>
#include <optional>

#include "window/worker/command.h"

// The requests a page waits on, each with what its answer is for. A page takes a result only by
// the id its request was given, so an answer to another sender, or to a request the page has since
// asked again, is not taken for its own.
namespace zephrakon::window {

template <typename Use>
class RequestWaits {
public:
    // Waits on `id`; 0 (nothing was sent) waits on nothing.
    void expect(RequestId id, Use use)
    {
        if (id != 0)
            waits_[id] = use;
    }
    // Waits on `id` alone for its use: the answer to an earlier request of that use is dropped.
    void expect_only(RequestId id, Use use)
    {
        forget(use);
        expect(id, use);
    }
    void forget(Use use)
    {
        std::erase_if(waits_, [&](const auto& wait) { return wait.second == use; });
    }
    void clear() { waits_.clear(); }
    // What the answer to `id` is for, which is then no longer waited on; none when nothing waits on it.
    [[nodiscard]] std::optional<Use> take(RequestId id)
    {
        auto found = waits_.find(id);
        if (found == waits_.end())
            return std::nullopt;
        Use use = found->second;
        waits_.erase(found);
        return use;
    }

private:
    std::map<RequestId, Use> waits_;
};

}  // namespace zephrakon::window
