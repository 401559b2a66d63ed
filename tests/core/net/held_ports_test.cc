/*
 * Checks that a port taken from HeldPorts stays held until it is released, and how a search picks
 * among the rest. Callbacks stand in for asking the system whether a port is free.
 */
#include "core/net/held_ports.h"

#include <gtest/gtest.h>

namespace zephrakon::core {
namespace {

const auto every_port_free = [](std::uint16_t) { return true; };

TEST(HeldPorts, HandsOutEachPortOnceUntilItIsGivenBack)
{
    HeldPorts ports;
    const PortRange range{9300, 3};
    EXPECT_EQ(ports.take(range, every_port_free), 9300);
    EXPECT_EQ(ports.take(range, every_port_free), 9301);
    // A port another program listens on is passed over; a held one isn't even asked about.
    std::vector<std::uint16_t> asked;
    EXPECT_EQ(ports.take(range,
                         [&](std::uint16_t port) {
                             asked.push_back(port);
                             return false;
                         }),
              std::nullopt);
    EXPECT_EQ(asked, (std::vector<std::uint16_t>{9302}));
    ports.release(9300);
    ports.release(9999);  // never held: ignored
    EXPECT_EQ(ports.take(range, every_port_free), 9300);
    // 9301 is still held, and the refusal of 9302 above did not hold that port, so 9302 is next;
    // after it the range of three is used up.
    EXPECT_EQ(ports.take(range, every_port_free), 9302);
    EXPECT_EQ(ports.take(range, every_port_free), std::nullopt);
}

TEST(HeldPorts, SearchesAvoidGiveBackAndWrapAround)
{
    struct Row {
        const char* name;
        PortSearch search;  // give back, avoid, start offset
        std::optional<std::uint16_t> expected;
    };
    // 33100 is already held when these searches start. With offset 3 and 33103 avoided, the search
    // wraps to 33100, finds it held and takes 33101.
    const Row rows[] = {
        {"from the first port", {std::nullopt, std::nullopt, 0}, 33101},
        {"avoiding the caller's own port", {std::nullopt, 33101, 0}, 33102},
        {"giving back a held port takes it again", {33100, std::nullopt, 0}, 33100},
        {"from a later start", {std::nullopt, std::nullopt, 2}, 33102},
        {"wrapping around past the end", {std::nullopt, 33103, 3}, 33101},
        {"a start past the range walks it all", {std::nullopt, std::nullopt, 9}, 33101},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh object for each row, so no port held by an earlier row changes the result.
        HeldPorts ports;
        ASSERT_EQ(ports.take({33100, 4}, every_port_free), 33100);
        EXPECT_EQ(ports.take({33100, 4}, every_port_free, row.search), row.expected);
    }
}

}  // namespace
}  // namespace zephrakon::core
