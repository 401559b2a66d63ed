/*
 * Turns an update state into its fixed word; failed leaves the switch and shares the last return
 * with values that match no enumerator.
 */
#include "service/runtimes/update_status.h"

namespace zephrakon::service {

std::string_view update_state_name(UpdateState state)
{
    switch (state) {
    case UpdateState::idle:
        return "idle";
    case UpdateState::checking:
        return "checking";
    case UpdateState::downloading:
        return "downloading";
    case UpdateState::ready:
        return "ready";
    case UpdateState::failed:
        break;
    }
    return "failed";
}

}  // namespace zephrakon::service
