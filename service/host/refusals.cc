#include "service/host/refusals.h"

#include "core/protocol/host_codes.h"

namespace zephrakon::service {
using namespace core;

ServiceRefusal refused(std::string_view code, std::string message)
{
    return ServiceRefusal{std::string(code), std::move(message)};
}

ServiceRefusal no_data_folder(std::string_view what)
{
    return refused(protocol::codes::NoDataFolder,
                   "Zephrakon can't find a folder to keep " + std::string(what) + " in (XDG_DATA_HOME or HOME)");
}

}  // namespace zephrakon::service
