/*
 * Builds the refusal for a missing data folder by putting the caller's words for what is kept into
 * one fixed sentence.
 */
#include "service/host/refusals.h"

#include "core/protocol/host_codes.h"

namespace zephrakon::service {
using namespace core;

base::Refusal no_data_folder(std::string_view what)
{
    return base::refused(protocol::codes::NoDataFolder,
                         "Zephrakon can't find a folder to keep " + std::string(what) + " in (XDG_DATA_HOME or HOME)");
}

}  // namespace zephrakon::service
