// The update status as zeph's window and installer read it from updates.status: every reply shape gives a record,
// and a record that offers a package can name it.
#include "client/update_status.h"

#include <gtest/gtest.h>

namespace zephrakon::client {
namespace {

using nlohmann::json;

TEST(UpdateStatusTest, ReadsTheStateWordOnly)
{
    struct Row {
        const char* name;
        json reply;
        UpdateState state;
    };
    // version and file are both present here, so rows built with with() differ only in their
    // state; the "missing" row uses this object as it is.
    const json offered = {{"version", "2.0.0"}, {"file", "/var/zephrakon-2.0.0.deb"}};
    // Takes json, not text, so that a row can pass a number. It changes a copy, and offered itself
    // never gets a state.
    auto with = [&](json state) {
        json reply = offered;
        reply["state"] = state;
        return reply;
    };
    // The word must match exactly, letter case included, or the state is none. A known word that
    // lacks what it needs becomes idle instead: ready needs a version and a file that is non-empty
    // text, downloading needs just the version, and checking needs neither.
    const Row rows[] = {
        {"idle", with("idle"), UpdateState::idle},
        {"checking", with("checking"), UpdateState::checking},
        {"downloading", with("downloading"), UpdateState::downloading},
        {"ready", with("ready"), UpdateState::ready},
        {"failed", with("failed"), UpdateState::failed},
        {"unknown word", with("sleeping"), UpdateState::none},
        {"other letter case", with("Ready"), UpdateState::none},
        {"number", with(4), UpdateState::none},
        {"missing", offered, UpdateState::none},
        {"array reply", json::array({"ready"}), UpdateState::none},
        {"null reply", json(), UpdateState::none},
        {"text reply", json("ready"), UpdateState::none},
        {"ready without file", {{"state", "ready"}, {"version", "2.0.0"}, {"file", ""}}, UpdateState::idle},
        {"ready with a file that isn't text",
         {{"state", "ready"}, {"version", "2.0.0"}, {"file", 7}},
         UpdateState::idle},
        {"ready without version", {{"state", "ready"}, {"file", "/tmp/p.deb"}}, UpdateState::idle},
        {"downloading without version", {{"state", "downloading"}}, UpdateState::idle},
        {"downloading without file", {{"state", "downloading"}, {"version", "2.0.0"}}, UpdateState::downloading},
        {"checking without version", {{"state", "checking"}}, UpdateState::checking},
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
    // The text "no" isn't a boolean, so available stays at its default, true.
    EXPECT_TRUE(status.available);
    EXPECT_EQ(status.current, "0.1.0");
    EXPECT_EQ(status.size, 500u);
    // done is capped at size: 700 of 500 reads as 500, so progress can't pass the whole.
    EXPECT_EQ(status.done, 500u);
    EXPECT_EQ(status.sha256, "");
    EXPECT_EQ(status.notes_url, "https://zephrakon.test/notes/2.0.0");
    EXPECT_EQ(status.last_checked, "2026-12-27T10:00:00Z");

    // It takes a JSON false to switch available off.
    EXPECT_FALSE(read_update_status({{"state", "idle"}, {"available", false}}).available);
    // size takes a non-negative whole number: 5.0 is a floating-point value in nlohmann::json and
    // -3 is negative, so both give 0.
    EXPECT_EQ(read_update_status({{"size", 5.0}}).size, 0u);
    EXPECT_EQ(read_update_status({{"size", -3}}).size, 0u);
    // The https address in the first reply was kept. These fail for the plain http scheme, a
    // space, a # or an @, and notes_url stays at its default.
    for (const char* address : {"http://zephrakon.test/notes", "https://zephrakon.test/a b",
                                "https://zephrakon.test/#top", "https://zephrakon.test/@me"}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(read_update_status({{"notes_url", address}}).notes_url, "");
    }
}

TEST(UpdateStatusTest, ReplyOfAnotherShapeIsTheDefaultRecord)
{
    UpdateStatus status = read_update_status(json::array());
    EXPECT_EQ(status.state, UpdateState::none);
    // available is true in the default record too, so a caller can't take it as proof that a reply
    // was read.
    EXPECT_TRUE(status.available);
    EXPECT_EQ(status.version, "");
    EXPECT_EQ(status.size, 0u);
}

}  // namespace
}  // namespace zephrakon::client
