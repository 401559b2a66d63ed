/*
 * Checks that a backup counts as made here just as long as its seal still fits its contents and
 * the data folder it is checked against. The fixture fills a BackupInfo, seals it with the id and
 * key obtained through one temporary folder, and the tests then alter a copy, send it through the
 * manifest text or check it against a second folder. The other tests pin what the seal builds on:
 * how the computer id is stored and replaced, and how the members are spelled out as text.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "core/backup/backup_manifest.h"
#include "core/backup/backup_seal.h"
#include "core/backup/computer_id.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

TEST(ComputerId, MadeOnceAndKept)
{
    test::TempFolder data;
    // Reading never makes an id: a new folder has none until computer_id() writes one, and later
    // calls return that same one.
    EXPECT_FALSE(read_computer_id(data.path()));
    const auto id = computer_id(data.path());
    ASSERT_TRUE(id) << id.error();
    EXPECT_EQ(id->size(), 32u);
    EXPECT_EQ(id->find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(test::read_text(computer_id_path(data.path())), *id + "\n");
    const auto again = computer_id(data.path());
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(*again, *id);
}

TEST(ComputerId, OnlyLowercaseHexCounts)
{
    test::TempFolder data;
    // A line end of "\r\n" is accepted as well as the "\n" that computer_id() writes, and neither
    // becomes part of the id.
    data.write("state/computer-id", "0123456789abcdef0123456789abcdef\r\n");
    EXPECT_EQ(read_computer_id(data.path()), std::optional<std::string>("0123456789abcdef0123456789abcdef"));
    data.write("state/computer-id", "0123456789ABCDEF0123456789ABCDEF\n");
    EXPECT_FALSE(read_computer_id(data.path()));
    // Capitals make the stored id unreadable rather than being folded to lowercase, so a new id
    // takes its place in the file.
    const auto replaced = computer_id(data.path());
    ASSERT_TRUE(replaced) << replaced.error();
    EXPECT_NE(*replaced, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(read_computer_id(data.path()), std::optional<std::string>(*replaced));
}

// A backup sealed on this computer, and the doctored copies of it that must not pass.
class MadeHereTest : public ::testing::Test {
protected:
    MadeHereTest()
    {
        info_.name = "shop";
        info_.computer = computer_id(data_.path()).value();
        info_.members = "13 composer.json 00\n";
        // The seal comes last because it is computed from info_ as filled so far; setting the
        // computer or the members after this would break it.
        info_.seal = backup_seal(seal_key(data_.path()).value(), info_);
    }

    test::TempFolder data_;
    BackupInfo info_;
};

TEST_F(MadeHereTest, ASealedBackupIsMadeHereAndADoctoredOneIsNot)
{
    EXPECT_TRUE(info_.made_here(data_.path()));
    struct Row {
        const char* name;
        void (*doctor)(BackupInfo&);
    };
    // Both an empty member text and an unset one must fail. The "another seal" row turns a first
    // 'a' into 'b' and anything else into 'a', so the seal differs whatever it began with.
    const Row rows[] = {
        {"no seal", [](BackupInfo& info) { info.seal.clear(); }},
        {"another seal", [](BackupInfo& info) { info.seal[0] = info.seal[0] == 'a' ? 'b' : 'a'; }},
        {"a member changed", [](BackupInfo& info) { info.members = "13 composer.json 01\n"; }},
        {"a member added", [](BackupInfo& info) { *info.members += "18 scripts/install.js 00\n"; }},
        {"a member taken away", [](BackupInfo& info) { info.members = ""; }},
        {"the members not read", [](BackupInfo& info) { info.members.reset(); }},
        {"the manifest changed", [](BackupInfo& info) { info.left_out = {"vendor"}; }},
        {"another computer", [](BackupInfo& info) { info.computer = std::string(32, 'a'); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new copy for each row keeps the changes from adding up, so a refusal is due to that
        // row's change alone.
        BackupInfo doctored = info_;
        row.doctor(doctored);
        EXPECT_FALSE(doctored.made_here(data_.path()));
    }
}

TEST_F(MadeHereTest, AManifestReadBackMatchesUntilItsTextChanges)
{
    const std::string text = backup_manifest_text(info_);
    auto read = parse_backup_manifest(text);
    ASSERT_TRUE(read) << read.error();
    // Made_here() refuses a backup whose members are unset, so they are supplied here before the
    // check.
    read->members = info_.members;
    EXPECT_TRUE(read->made_here(data_.path()));

    std::string doctored = text;
    const std::size_t at = doctored.find("\"left_out\": []");
    // Stops the test if the manifest spells an empty list in another way, since replace() at npos
    // would throw.
    ASSERT_NE(at, std::string::npos) << text;
    doctored.replace(at, std::string_view("\"left_out\": []").size(), "\"left_out\": [\"vendor\"]");
    auto changed = parse_backup_manifest(doctored);
    // The altered text still parses, so the refusal below comes from the seal and not from the
    // parser.
    ASSERT_TRUE(changed) << changed.error();
    changed->members = info_.members;
    EXPECT_FALSE(changed->made_here(data_.path()));
}

TEST_F(MadeHereTest, TheRightIdWithoutThisComputersKeyIsNotEnough)
{
    // The id travels with every backup; only the key in the secret store makes the seal.
    test::TempFolder other;
    other.write("state/computer-id", info_.computer + "\n");
    // Checked once before seal_key() is asked for this folder's key and again after it has given
    // one, so a matching id passes in neither state.
    EXPECT_FALSE(info_.made_here(other.path()));
    const auto key = seal_key(other.path());
    ASSERT_TRUE(key) << key.error();
    EXPECT_FALSE(info_.made_here(other.path()));
}

// The input runs in the opposite order. 'Z' (0x5A) sorts before 'a' (0x61), which an order that
// ignores case would not give, and the leading number is the name's length in bytes: "Z\nq" counts
// 3.
TEST(MemberDigests, EveryMemberInByteOrderOfItsName)
{
    const Sha256::Digest empty = sha256(std::string_view());
    const Sha256::Digest braces = sha256(std::string_view("{}"));
    // The length keeps a name with a space or a line break from passing for two.
    EXPECT_EQ(member_digests({{"package.json", braces}, {"a b", empty}, {"Z\nq", empty}}),
              "3 Z\nq e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855\n"
              "3 a b e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855\n"
              "12 package.json 44136fa355b3678a1146ad16f7e8649e94fb4fc21fe77e8310c060f61caaff8a\n");
}

}  // namespace
}  // namespace zephrakon::core
