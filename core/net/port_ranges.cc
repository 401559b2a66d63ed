/*
 * Builds the messages from the port constants, so a changed range shows up in the text by itself.
 */
#include "core/net/port_ranges.h"

namespace zephrakon::core {

namespace {

std::string port_span(std::uint16_t first)
{
    // The last port is included, hence the minus one: 8080 with 20 pairs gives 8080-8099. The sum
    // is an int and can't wrap at 16 bits.
    return std::to_string(first) + "-" + std::to_string(first + FallbackPairs - 1);
}

}  // namespace

std::string no_pool_port_message(std::uint16_t first)
{
    return "there's no free port for PHP from " + std::to_string(first) + " upwards";
}

std::string no_app_port_message(std::uint16_t first)
{
    return "there's no free port for projects' own servers from " + std::to_string(first) + " upwards";
}

std::string no_web_ports_message()
{
    return "ports " + std::to_string(StandardHttpPort) + "/" + std::to_string(StandardHttpsPort) + " and " +
        port_span(AlternateHttpPort) + "/" + port_span(AlternateHttpsPort) + " are all taken by other programs";
}

}  // namespace zephrakon::core
