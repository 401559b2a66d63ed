/*
 * Writes removal notes to JSON, reads them back, and feeds the reader hand-made texts to pin down
 * which ones it takes. A text is taken or refused as a whole: one member that is missing or of the
 * wrong kind gives no notes at all. The last test covers the argument that names the notes file
 * and the joining of lines.
 */
#include "window/uninstall/removal_notes.h"

#include <gtest/gtest.h>

namespace zephrakon::window {
namespace {

constexpr const char* Code = "{6A1B39D2-7C55-4E0A-9A63-2F1D7B8E4C10}";

// `members` has to start with a comma, because it is pasted right behind data_dir and before the
// closing brace.
std::string notes_with(const std::string& members)
{
    return std::string("{\"product\":\"") + Code + "\",\"deleted\":\"d\",\"data_dir\":\"\"" + members + "}";
}

TEST(RemovalNotes, AcceptsWhatItWritesAndRefusesAWrongMemberAsAWhole)
{
    const RemovalNotes notes{
        Code, 42, -5, 7, "Deleted: runtimes", {"Projects", "ü"}, {}, "/home/u/.local/share/zephrakon"};
    const std::string text = removal_notes_json(notes);
    EXPECT_TRUE(text.starts_with("{\n  \"data_dir\": "));
    EXPECT_FALSE(text.ends_with("\n"));
    const auto again = read_removal_notes(text);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->parent, 42u);
    EXPECT_EQ(again->x, -5);
    EXPECT_EQ(again->kept, notes.kept);
    EXPECT_EQ(again->data_folder, notes.data_folder);

    struct Row {
        const char* name;
        std::string text;
        bool accepted;
    };
    // parent is held to its 32 bits: 4294967296 is one too many, and -1 and 1.0 are refused as
    // well. x is looser and takes whole numbers as large as 2^64 - 1.
    const Row rows[] = {
        {"empty lists", notes_with(",\"kept\":[],\"problems\":[],\"parent\":0,\"x\":1,\"y\":2"), true},
        {"x of 4294967295", notes_with(",\"kept\":[],\"problems\":[],\"parent\":0,\"x\":4294967295,\"y\":2"), true},
        {"x past the signed range",
         notes_with(",\"kept\":[],\"problems\":[],\"parent\":0,\"x\":18446744073709551615,\"y\":2"), true},
        {"parent 1.0", notes_with(",\"kept\":[],\"problems\":[],\"parent\":1.0,\"x\":1,\"y\":2"), false},
        {"deleted as a list",
         std::string("{\"product\":\"") + Code +
             "\",\"deleted\":[],\"data_dir\":\"\",\"kept\":[],\"problems\":[],\"parent\":0,\"x\":1,\"y\":2}",
         false},
        {"parent -1", notes_with(",\"kept\":[],\"problems\":[],\"parent\":-1,\"x\":1,\"y\":2"), false},
        {"parent 4294967296", notes_with(",\"kept\":[],\"problems\":[],\"parent\":4294967296,\"x\":1,\"y\":2"), false},
        {"x 1.5", notes_with(",\"kept\":[],\"problems\":[],\"parent\":0,\"x\":1.5,\"y\":2"), false},
        {"x as text", notes_with(",\"kept\":[],\"problems\":[],\"parent\":0,\"x\":\"10\",\"y\":2"), false},
        {"no problems", notes_with(",\"kept\":[],\"parent\":0,\"x\":1,\"y\":2"), false},
        {"a kept number", notes_with(",\"kept\":[1],\"problems\":[],\"parent\":0,\"x\":1,\"y\":2"), false},
        {"not json", "{", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(read_removal_notes(row.text).has_value(), row.accepted);
    }
    // The low 32 bits of x count: 4294967295 and 18446744073709551615 both have them all set,
    // which is -1 as a signed int. The indexes 1 and 2 follow the order of the table.
    EXPECT_EQ(read_removal_notes(rows[1].text)->x, -1);
    EXPECT_EQ(read_removal_notes(rows[2].text)->x, -1);
}

TEST(RemovalNotes, ArgumentAndLines)
{
    EXPECT_EQ(remove_program_argument({"--remove-program", "", "--remove-program", "/tmp/n.json"}), "/tmp/n.json");
    EXPECT_EQ(remove_program_argument({"--remove-program"}), std::nullopt);
    // An empty item in the middle leaves a blank line, but a leading one adds no newline.
    EXPECT_EQ(join_lines({"a", "", "b"}), "a\n\nb");
    EXPECT_EQ(join_lines({"", "b"}), "b");
}

}  // namespace
}  // namespace zephrakon::window
