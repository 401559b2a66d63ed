/*
 * Checks how a backup's manifest is parsed, written and read out of a zip, and how its versions
 * are taken from a project's own file. The parser tests build text with manifest_with and stay in
 * memory; the zip and version tests write into a temporary folder. Refusals are compared as whole
 * messages, so a change of wording in the parser has to be made here as well.
 */
#include "core/backup/backup_manifest.h"

#include <fstream>

#include <gtest/gtest.h>

#include "core/backup/backup_seal.h"
#include "tests/support/archive_builder.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

using nlohmann::json;

// Sets each member of `changes` over a manifest the parser accepts, replacing or adding it, so
// with {{"format", 2}} the format is the sole reason for a refusal. With {} the base comes out
// unchanged. A member can't be removed this way; rows that need one missing spell out their JSON.
std::string manifest_with(const json& changes)
{
    json manifest = {{"format", 1},
                     {"name", "shop"},
                     {"date", "2026-12-20 09:05"},
                     {"made_by", "Zephrakon 0.1.0"},
                     {"computer", "0123456789abcdef0123456789abcdef"}};
    for (const auto& [key, value] : changes.items())
        manifest[key] = value;
    return manifest.dump();
}

TEST(BackupManifest, RefusedManifestsSayWhy)
{
    const std::string no_format = "its zephrakon-backup.json has no format number";
    const std::string no_name = "its zephrakon-backup.json has no project name Zephrakon can use";
    struct Row {
        const char* name;
        std::string text;
        std::string message;
    };
    // The format must be an integer: the JSON library reads 1.0 as a floating-point number, and
    // 18446744073709551617 (2^64 + 1) becomes one too because it doesn't fit 64 bits, so both
    // count as having no format number. Integers other than 1, even 0 and -1, get the
    // newer-version message with the number in it. Unusable project names are refused, not
    // repaired.
    const Row rows[] = {
        {"not json", "{", "its zephrakon-backup.json can't be read"},
        {"not an object", "[1]", "its zephrakon-backup.json can't be read"},
        {"no format", R"({"name": "shop"})", no_format},
        {"format with a fraction", R"({"format": 1.0, "name": "shop"})", no_format},
        {"format as text", R"({"format": "1", "name": "shop"})", no_format},
        {"format 2", manifest_with({{"format", 2}}),
         "it was made by a newer Zephrakon (backup format 2); update "
         "Zephrakon to open it"},
        // Its low 32 bits are 1: the number must be read whole.
        {"format 2^32+1", R"({"format": 4294967297, "name": "shop"})",
         "it was made by a newer Zephrakon (backup format 4294967297); update Zephrakon to open it"},
        {"format past 64 bits", R"({"format": 18446744073709551617, "name": "shop"})", no_format},
        {"format 0", manifest_with({{"format", 0}}),
         "it was made by a newer Zephrakon (backup format 0); update Zephrakon to open it"},
        {"negative format", manifest_with({{"format", -1}}),
         "it was made by a newer Zephrakon (backup format -1); update Zephrakon to open it"},
        {"foreign database file", manifest_with({{"database", true}, {"database_file", "../../x.sql"}}),
         "its zephrakon-backup.json names a database file Zephrakon doesn't write"},
        {"no name", R"({"format": 1})", no_name},
        {"capital letters", manifest_with({{"name", "Shop"}}), no_name},
        {"a blank", manifest_with({{"name", "my shop"}}), no_name},
        {"a path", manifest_with({{"name", "../../etc"}}), no_name},
        {"a slash", manifest_with({{"name", "a/b"}}), no_name},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto info = parse_backup_manifest(row.text);
        ASSERT_FALSE(info);
        EXPECT_EQ(info.error(), row.message);
    }
}

TEST(BackupManifest, ReadsWhatItCanUseAndDropsTheRest)
{
    // These members are cut down without refusing the backup. From left_out, Vendor (case
    // matters), src and the number 3 go; from versions, the number 22 goes and 3.12 loses its zero
    // width space. In the date the tab becomes a blank and the direction override disappears.
    const auto info =
        parse_backup_manifest(manifest_with({{"left_out", {"vendor", "Vendor", "src", 3, "node_modules"}},
                                             {"versions", {{"php", "8.3"}, {"node", 22}, {"python", "3.12\u200b"}}},
                                             {"date", "2026-12-20\t09:05\u202e"},
                                             {"database", "true"},
                                             {"database_file", "other.sql"},
                                             {"unknown", 1}}));
    ASSERT_TRUE(info) << info.error();
    EXPECT_EQ(info->name, "shop");
    EXPECT_EQ(info->left_out, (std::vector<std::string>{"vendor", "node_modules"}));
    EXPECT_EQ(info->versions, (json{{"php", "8.3"}, {"python", "3.12"}}));
    EXPECT_EQ(info->date, "2026-12-20 09:05");
    EXPECT_FALSE(info->database);  // a string isn't true, and the file isn't looked at then

    const auto with_database = parse_backup_manifest(manifest_with({{"database", true}, {"database_file", ""}}));
    ASSERT_TRUE(with_database) << with_database.error();
    EXPECT_TRUE(with_database->database);
    EXPECT_EQ(with_database->database_file, ".zephrakon/database.sql");
}

TEST(BackupManifest, WrittenTextListsItsMembersInOrderAndReadsBack)
{
    BackupInfo info;
    info.name = "shop";
    info.date = "2026-12-20 09:05";
    info.made_by = "0.1.0";
    info.computer = "0123456789abcdef0123456789abcdef";
    info.versions = {{"php", "8.3"}};
    info.left_out = {"vendor"};
    const std::string without_database = backup_manifest_text(info);
    // nlohmann::json sorts object members by name, so computer comes first and versions last in
    // whatever order they are set. The writer puts Zephrakon before made_by's 0.1.0, and leaves
    // database_file out while database is false.
    EXPECT_EQ(without_database,
              "{\n"
              "  \"computer\": \"0123456789abcdef0123456789abcdef\",\n"
              "  \"database\": false,\n"
              "  \"date\": \"2026-12-20 09:05\",\n"
              "  \"format\": 1,\n"
              "  \"left_out\": [\n"
              "    \"vendor\"\n"
              "  ],\n"
              "  \"made_by\": \"Zephrakon 0.1.0\",\n"
              "  \"name\": \"shop\",\n"
              "  \"versions\": {\n"
              "    \"php\": \"8.3\"\n"
              "  }\n"
              "}\n");
    info.database = true;
    info.versions = "not an object";
    const json written = json::parse(backup_manifest_text(info));
    EXPECT_EQ(written["database_file"], ".zephrakon/database.sql");
    EXPECT_EQ(written["versions"], json::object());

    const auto read = parse_backup_manifest(backup_manifest_text(info));
    ASSERT_TRUE(read) << read.error();
    // The reader doesn't take the writer's prefix off again: 0.1.0 went in, Zephrakon 0.1.0 comes
    // back.
    EXPECT_EQ(read->made_by, "Zephrakon 0.1.0");
    EXPECT_TRUE(read->database);
}

TEST(BackupManifest, ReadFromAZip)
{
    test::TempFolder temp;
    // The unnamed stream is closed at the end of its statement, so the bytes are written out
    // before the path goes to a reader.
    const auto write_zip = [&](const std::string& name, const std::vector<test::ZipMember>& members) {
        const auto path = temp / name;
        std::ofstream(path, std::ios::binary) << test::build_zip(members);
        return path;
    };
    const auto plain = read_backup_info(write_zip("plain.zip", {{"index.php", "<?php"}}));
    ASSERT_FALSE(plain);
    EXPECT_EQ(plain.error(), "plain.zip isn't a Zephrakon backup (it has no zephrakon-backup.json)");

    // One byte over 64 KiB. The message is left open, but it must not say that the manifest is
    // missing.
    const auto big = read_backup_info(write_zip("big.zip", {{"zephrakon-backup.json", std::string(65537, ' ')}}));
    ASSERT_FALSE(big);
    EXPECT_FALSE(big.error().empty());
    EXPECT_EQ(big.error().find("isn't a Zephrakon backup"), std::string::npos);

    const auto good = write_zip("good.zip", {{"composer.json", "{}"}, {"zephrakon-backup.json", manifest_with({})}});
    const auto info = read_backup_info(good);
    ASSERT_TRUE(info) << info.error();
    EXPECT_EQ(info->name, "shop");
    EXPECT_FALSE(info->members);
    const auto digests = archive_member_digests(good);
    ASSERT_TRUE(digests) << digests.error();
    // The line holds the name's length (composer.json has 13 characters), the name and a digest of
    // its content. The manifest is in the zip too but isn't listed.
    EXPECT_EQ(*digests, "13 composer.json 44136fa355b3678a1146ad16f7e8649e94fb4fc21fe77e8310c060f61caaff8a\n");
}

TEST(BackupManifest, VersionsComeFromTheProjectFile)
{
    test::TempFolder temp;
    EXPECT_EQ(backup_versions(temp.path()), json::object());
    temp.write("zephrakon.json", R"({"php": false, "node": "22", "database": "mariadb 11.4", "web": 1, "x": "y"})");
    // A php of false becomes the text "none". The key x is dropped although its value is text, so
    // a string alone isn't enough to be taken.
    EXPECT_EQ(backup_versions(temp.path()), (json{{"php", "none"}, {"node", "22"}, {"database", "mariadb 11.4"}}));
    temp.write("zephrakon.json", "[]");
    EXPECT_EQ(backup_versions(temp.path()), json::object());
}

}  // namespace
}  // namespace zephrakon::core
