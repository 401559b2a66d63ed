#include "platform/net/tcp_table.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace zephrakon::platform {
namespace {

// The kernel writes each 32-bit word of an address in the host's byte order as 8 hex digits, so
// copying each word back into memory gives the address bytes in network order.
bool parse_address(std::string_view hex, TcpTableRow& row)
{
    std::size_t words = hex.size() / 8;
    if (hex.size() % 8 != 0 || (words != 1 && words != 4))
        return false;
    row.ipv6 = words == 4;
    for (std::size_t w = 0; w < words; ++w) {
        std::string digits(hex.substr(w * 8, 8));
        char* end = nullptr;
        auto word = static_cast<std::uint32_t>(std::strtoul(digits.c_str(), &end, 16));
        if (end != digits.c_str() + 8)
            return false;
        std::memcpy(row.local_address.data() + w * 4, &word, 4);
    }
    return true;
}

}  // namespace

std::vector<TcpTableRow> read_tcp_table(TcpTable table)
{
    std::vector<TcpTableRow> rows;
    std::ifstream file(table == TcpTable::ipv4 ? "/proc/net/tcp" : "/proc/net/tcp6");
    std::string line;
    std::getline(file, line);  // the column heads
    while (std::getline(file, line)) {
        // "sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode ..."
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode))
            continue;
        std::size_t colon = local.find(':');
        TcpTableRow row;
        if (colon == std::string::npos || !parse_address(std::string_view(local).substr(0, colon), row))
            continue;
        row.local_port = static_cast<std::uint16_t>(std::strtoul(local.c_str() + colon + 1, nullptr, 16));
        row.state = static_cast<unsigned>(std::strtoul(state.c_str(), nullptr, 16));
        row.inode = std::strtoull(inode.c_str(), nullptr, 10);
        rows.push_back(row);
    }
    return rows;
}

}  // namespace zephrakon::platform
