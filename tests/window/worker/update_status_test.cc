// The update status as the window reads it from updates.status: every reply shape gives a record,
// and a record that offers a package can name it.
#include <gtest/gtest.h>

#include "window/worker/snapshot.h"

namespace zephrakon::window {
namespace {

using nlohmann::json;

// Passes handwritten replies straight to read_update_status() and checks the record it returns,
// with no worker or service involved. The first test goes through the state word and the members a
// state depends on, the second through the types and limits of the other members, and the third
// through a reply that isn't an object. A member that can't be used falls back to a default and
// doesn't make the whole reply fail.
TEST(UpdateStatusTest, ReadsTheStateWordOnly)
{
    struct Row {
        const char* name;
        json reply;
        int state;
    };
    // Holds the version and the file that an offer needs, so that in the rows using it the state
    // word alone decides the result.
    const json offered = {{"version", "2.0.0"}, {"file", "/var/zephrakon-2.0.0.deb"}};
    auto with = [&](json state) {
        json reply = offered;
        reply["state"] = state;
        return reply;
    };
    // Ready needs a version and a file that is a text and not empty; downloading needs only the
    // version. Without them the record falls back to 1, the same as idle. Words must match
    // exactly, so "Ready" gives 0, and so does the number 4 even though it is the value of ready.
    const Row rows[] = {
        {"idle", with("idle"), 1},
        {"checking", with("checking"), 2},
        {"downloading", with("downloading"), 3},
        {"ready", with("ready"), 4},
        {"failed", with("failed"), 5},
        {"unknown word", with("sleeping"), 0},
        {"other letter case", with("Ready"), 0},
        {"number", with(4), 0},
        {"missing", offered, 0},
        {"array reply", json::array({"ready"}), 0},
        {"null reply", json(), 0},
        {"text reply", json("ready"), 0},
        {"ready without file", {{"state", "ready"}, {"version", "2.0.0"}, {"file", ""}}, 1},
        {"ready with a file that isn't text", {{"state", "ready"}, {"version", "2.0.0"}, {"file", 7}}, 1},
        {"ready without version", {{"state", "ready"}, {"file", "/tmp/p.deb"}}, 1},
        {"downloading without version", {{"state", "downloading"}}, 1},
        {"downloading without file", {{"state", "downloading"}, {"version", "2.0.0"}}, 3},
        {"checking without version", {{"state", "checking"}}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(read_update_status(row.reply).state, row.state);
    }
}

TEST(UpdateStatusTest, ReadsTheMembersByTheirTypes)
{
    UpdateStatus status = read_update_status({{"state", "downloading"},
                                              {"available", "no"},
                                              {"current", "0.1.0"},
                                              {"version", "2.0.0"},
                                              {"size", 500},
                                              {"done", 700},
                                              {"sha256", 12},
                                              {"notes_url", "https://zephrakon.test/notes/2.0.0"},
                                              {"last_checked", "2026-12-27T10:00:00Z"},
                                              {"error", ""}});
    // The text "no" isn't a boolean, so the default of true stays.
    EXPECT_TRUE(status.available);
    EXPECT_EQ(status.current, "0.1.0");
    EXPECT_EQ(status.size, 500u);
    // The reply says 700 of 500 bytes. The count is held at the size, so progress can't go past
    // 100%.
    EXPECT_EQ(status.done, 500u);
    EXPECT_EQ(status.sha256, "");
    EXPECT_EQ(status.notes_url, "https://zephrakon.test/notes/2.0.0");
    EXPECT_EQ(status.last_checked, "2026-12-27T10:00:00Z");

    // A real false is taken over, which shows that the check above saw the default and not a fixed
    // value.
    EXPECT_FALSE(read_update_status({{"state", "idle"}, {"available", false}}).available);
    // 5.0 is a floating-point value in JSON and isn't accepted as a size. The -3 below gives 0 as
    // well, where a plain conversion to unsigned would give a huge number.
    EXPECT_EQ(read_update_status({{"size", 5.0}}).size, 0u);
    EXPECT_EQ(read_update_status({{"size", -3}}).size, 0u);
    // Each address breaks one rule: plain http, a space, a fragment, an @ sign. A refused address
    // becomes empty.
    for (const char* address : {"http://zephrakon.test/notes", "https://zephrakon.test/a b",
                                "https://zephrakon.test/#top", "https://zephrakon.test/@me"}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(read_update_status({{"notes_url", address}}).notes_url, "");
    }
}

TEST(UpdateStatusTest, ReplyOfAnotherShapeIsTheDefaultRecord)
{
    // An array has no members to look up, so the result is the same record as one nobody has
    // filled.
    UpdateStatus status = read_update_status(json::array());
    EXPECT_EQ(status.state, 0);
    EXPECT_TRUE(status.available);
    EXPECT_EQ(status.version, "");
    EXPECT_EQ(status.size, 0u);
}

}  // namespace
}  // namespace zephrakon::window
