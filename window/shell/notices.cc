#include "window/shell/notices.h"

namespace zephrakon::window {

bool notice_is_plain(const NoticeState& notice)
{
    return !notice.text.empty() && notice.error != 1 && notice.hold == 0 && notice.action_text.empty();
}

NoticeState notice_with_text(const NoticeState& old, std::string_view text, bool error)
{
    if (text.empty())
        return old;
    NoticeState notice;
    notice.text = std::string(text);
    notice.error = error ? 1 : 0;
    notice.hold = old.hold != 0 && !old.text.empty() ? 1 : 0;
    return notice;
}

NoticeState notice_step(const NoticeState& notice, NoticeEvent event)
{
    NoticeState next = notice;
    switch (event) {
    case NoticeEvent::pointer_entered:
        next.hold = notice.text.empty() ? 0 : 1;
        break;
    case NoticeEvent::pointer_left:
        next.hold = 0;
        break;
    case NoticeEvent::timer_ran_out:
        if (notice.error != 1 && notice.hold == 0 && notice.action_text.empty())
            next = NoticeState{};
        break;
    case NoticeEvent::closed:
        next = NoticeState{};
        break;
    }
    return next;
}

}  // namespace zephrakon::window
