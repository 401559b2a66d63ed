/*
 * Keeps one line up to date by returning to its start and writing over it, with lengths counted in
 * bytes.
 */
#include "cli/progress_line.h"

namespace zephrakon::cli {

void ProgressLine::clear()
{
    if (shown_ == 0)
        return;
    out_ << '\r' << std::string(shown_, ' ') << '\r';
    shown_ = 0;
}

void ProgressLine::show(const std::string& text)
{
    out_ << '\r' << text;
    if (shown_ > text.size())
        out_ << std::string(shown_ - text.size(), ' ');
    out_.flush();
    shown_ = text.size();
}

}  // namespace zephrakon::cli
