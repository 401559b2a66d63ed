#include "platform/clock/local_time.h"

#include <time.h>

namespace zephrakon::platform {

LocalTime local_now()
{
    const time_t now = ::time(nullptr);
    struct tm fields { };
    if (::localtime_r(&now, &fields) == nullptr)
        return {};
    return {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min};
}

}  // namespace zephrakon::platform
