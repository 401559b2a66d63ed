#include "cli/stopped_answering.h"

#include "cli/command_table.h"

namespace zephrakon::cli {

int print_stopped_answering(const std::optional<client::Response>& reply, std::ostream& err)
{
    if (reply)
        err << reply->message << "\n";
    else
        err << "Zephrakon stopped answering.\n";
    return ExitFailed;
}

}  // namespace zephrakon::cli
