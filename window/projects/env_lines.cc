/*
 * Passes the reply to the client's reader and returns its text unchanged.
 */
#include "window/projects/env_lines.h"

#include "client/env_lines.h"

namespace zephrakon::window {

std::string read_env_lines(const nlohmann::json& result)
{
    return client::read_env_lines(result);
}

}  // namespace zephrakon::window
