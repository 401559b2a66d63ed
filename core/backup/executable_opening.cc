/*
 * Measures the opening of an executable comment and tells from its version whether a server runs
 * the text.
 */
#include "core/backup/executable_opening.h"

namespace zephrakon::core {

ExecutableOpening executable_opening(std::string_view text, std::size_t at)
{
    constexpr std::size_t NeverFrom = 990000;
    ExecutableOpening opening;
    opening.length = text[at + 2] == 'M' ? 4 : 3;
    std::size_t version = 0;
    std::size_t digits = 0;
    while (at + opening.length < text.size() && text[at + opening.length] >= '0' && text[at + opening.length] <= '9') {
        // Stops at seven digits so a long run can't overflow; later digits still count towards the
        // length.
        if (digits < 7)
            version = version * 10 + static_cast<std::size_t>(text[at + opening.length] - '0');
        ++digits;
        ++opening.length;
    }
    // 100616 has six digits and is below 990000, so it gives maybe.
    opening.run = digits <= 5 ? CommentRun::always : version >= NeverFrom ? CommentRun::never : CommentRun::maybe;
    return opening;
}

}  // namespace zephrakon::core
