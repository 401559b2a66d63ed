#include "service/requests/no_data_folder.h"

#include "core/protocol/host_codes.h"
#include "core/protocol/reply.h"

namespace zephrakon::service {
using namespace core;

std::string no_data_folder_reply(const protocol::Request& request, std::string_view what)
{
    return protocol::error_reply(request.id, protocol::kNoDataFolderCode,
                                 "Zephrakon can't find a folder to keep " + std::string(what) +
                                     " in (XDG_DATA_HOME or HOME)");
}

}  // namespace zephrakon::service
