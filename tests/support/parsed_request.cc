/*
 * Fills a protocol request directly from its parts, moving the method and parameters in, with no
 * JSON envelope to parse.
 */
#include "tests/support/parsed_request.h"

namespace zephrakon::test {

core::protocol::Request parsed_request(std::int64_t id, std::string method, nlohmann::json params)
{
    core::protocol::Request parsed;
    parsed.id = id;
    parsed.method = std::move(method);
    parsed.params = std::move(params);
    return parsed;
}

}  // namespace zephrakon::test
