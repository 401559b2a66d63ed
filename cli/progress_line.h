#pragma once

#include <cstddef>
#include <ostream>
#include <string>

namespace zephrakon::cli {

// The one line a job follower rewrites in place, and how long it is on screen (0: none).
class ProgressLine {
public:
    explicit ProgressLine(std::ostream& out)
        : out_(out)
    {
    }

    // Wipes the line when one is shown.
    void clear();
    // "\r" and the text, blanks over what a longer earlier text left, then a flush.
    void show(const std::string& text);

private:
    std::ostream& out_;
    std::size_t shown_ = 0;
};

}  // namespace zephrakon::cli
