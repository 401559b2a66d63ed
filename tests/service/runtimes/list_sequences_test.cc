/*
 * Checks how the sequence numbers of accepted runtime lists are kept on disk, by key id. Reading
 * turns the state file into a map and drops what it can't use, saving merges one number into that
 * file, and recording ties the save to a fetched list. The tests go through real files in a
 * temporary folder, so they also cover folder creation, the exact text written and a failed write.
 */
#include "service/runtimes/list_sequences.h"

#include <fstream>

#include <gtest/gtest.h>

#include "service/runtimes/accepted_list.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

TEST(ListSequences, ReadsOnlyUsableMembers)
{
    test::TempFolder folder;
    struct Row {
        const char* name;
        std::string text;
        std::map<std::string, std::int64_t> expected;
    };
    // The long key has 65 characters. The last text is valid JSON of 28 bytes plus 65,536 spaces,
    // so its size alone must empty the result.
    const Row rows[] = {
        {"usable", R"({"schema": 9, "last_sequences": {"a": 5, "b": 0}})", {{"a", 5}, {"b", 0}}},
        {"bad members skipped",
         R"({"last_sequences": {"a": -1, "b": 1.5, "c": "7", "": 3, ")" + std::string(65, 'k') + R"(": 4, "d": 8}})",
         {{"d", 8}}},
        {"not json", "{", {}},
        {"no object", R"({"last_sequences": [1]})", {}},
        {"larger than 64 KiB", R"({"last_sequences": {"a": 5}})" + std::string(65'536, ' '), {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(read_list_sequences(folder.write("state.json", row.text)), row.expected);
    }
    EXPECT_TRUE(read_list_sequences(folder / "missing.json").empty());
}

TEST(ListSequences, OnlyRaisesAndKeepsOtherKeys)
{
    test::TempFolder folder;
    // The "state" folder doesn't exist yet, so the first save has to create it.
    const auto path = folder / "state" / "manifest-state.json";
    const auto first = save_list_sequences(path, "b", 5);
    ASSERT_TRUE(first) << first.error();
    const auto second = save_list_sequences(path, "a", 2);
    ASSERT_TRUE(second) << second.error();
    const std::string written = test::read_text(path);
    EXPECT_EQ(written, "{\n  \"last_sequences\": {\n    \"a\": 2,\n    \"b\": 5\n  },\n  \"schema\": 1\n}\n");
    // A lower or equal number counts as success but must leave the file unchanged; only 6 replaces
    // the stored 5.
    EXPECT_TRUE(save_list_sequences(path, "b", 4));
    EXPECT_TRUE(save_list_sequences(path, "b", 5));
    EXPECT_EQ(test::read_text(path), written);
    ASSERT_TRUE(save_list_sequences(path, "b", 6));
    EXPECT_EQ(read_list_sequences(path), (std::map<std::string, std::int64_t>{{"a", 2}, {"b", 6}}));
}

TEST(ListSequences, AListWhoseSequenceCantBeSavedIsNotAccepted)
{
    test::TempFolder folder;
    const auto state = folder / "state";
    std::filesystem::create_directories(state);
    std::filesystem::permissions(state, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Permission bits don't stop root, so the read-only folder is probed first; otherwise the save
    // would succeed and the test would fail.
    if (std::ofstream(state / "probe"))
        GTEST_SKIP() << "this user writes into read-only folders (root)";
    ListFetch fetch;
    fetch.manifest = Manifest{};
    fetch.manifest->sequence = 9;
    fetch.key_id = "release-1";
    fetch.manifest_bytes = "{}";
    fetch.signature_bytes = "{}";
    // A failed save must also take the fetched list back, so that no caller can use a list whose
    // rollback protection wasn't recorded.
    EXPECT_FALSE(record_list_sequence(fetch, state / "manifest-state.json"));
    EXPECT_FALSE(fetch.manifest);
    EXPECT_TRUE(fetch.manifest_bytes.empty());
    EXPECT_EQ(fetch.stage, ListFetchStage::rejected);
    EXPECT_EQ(fetch.message.rfind("the runtime list can't be used because its sequence number couldn't be saved: "
                                  "can't write ",
                                  0),
              0u)
        << fetch.message;
}

}  // namespace
}  // namespace zephrakon::service
