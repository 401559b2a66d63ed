/*
 * Checks the readers that take one typed member out of a parsed JSON value. They report a missing
 * member or a wrong type through an empty result, a null pointer or the caller's fallback, and
 * read_bool_member through a Result that tells the two apart. Documents are parsed both as
 * nlohmann::json and as ordered_json, so the readers are used with either type.
 */
#include "base/encodings/json_members.h"

#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace zephrakon::base {
namespace {

// The integer readers differ only in what they make of numbers outside their range; each row is
// one member value as it arrives in a document.
TEST(JsonMembers, IntegerReadersTellTheirRangesApart)
{
    // One value and what each reader must make of it; an empty optional means the reader gives
    // nothing.
    struct Row {
        const char* name;
        const char* value;
        std::optional<std::int64_t> int64;
        // Keeps the 64 bits and reads them as signed: 9223372036854775808 becomes INT64_MIN and
        // 18446744073709551615 becomes -1.
        std::optional<std::int64_t> wrapped;
        // Takes the whole unsigned range but refuses negative numbers instead of wrapping them.
        std::optional<std::uint64_t> uint64;
        // Keeps the low 32 bits, read as signed: 4294967297 is 2^32 + 1 and gives 1, while the
        // largest signed value has its low 32 bits all set and gives -1.
        std::optional<std::int32_t> int32;
        // Both bounds belong to the range: -5 and 0 pass, -6 and 1 don't.
        std::optional<std::int64_t> from_minus_five_to_zero;
    };
    // Nothing is converted between types: 1.5 isn't cut to 1, the text "7" isn't parsed and true
    // doesn't count as 1.
    const Row rows[] = {
        {"zero", "0", 0, 0, 0u, 0, 0},
        {"negative", "-5", -5, -5, std::nullopt, -5, -5},
        {"below the bound", "-6", -6, -6, std::nullopt, -6, std::nullopt},
        {"above the bound", "1", 1, 1, 1u, 1, std::nullopt},
        {"past 32 bits", "4294967297", 4294967297, 4294967297, 4294967297u, 1, std::nullopt},
        {"largest signed", "9223372036854775807", INT64_MAX, INT64_MAX, 9223372036854775807u, -1, std::nullopt},
        {"past the signed range", "9223372036854775808", std::nullopt, INT64_MIN, 9223372036854775808u, 0,
         std::nullopt},
        {"largest unsigned", "18446744073709551615", std::nullopt, -1, 18446744073709551615u, -1, std::nullopt},
        {"fraction", "1.5", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"text", "\"7\"", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"boolean", "true", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"null", "null", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The value goes into the document as raw text, so the parser picks its stored type.
        // nlohmann keeps a negative integer as signed and others as unsigned, and the readers have
        // to handle both.
        const auto object = nlohmann::json::parse(std::string("{\"n\":") + row.value + "}");
        EXPECT_EQ(int64_member(object, "n"), row.int64);
        EXPECT_EQ(int64_member_wrapped(object, "n"), row.wrapped);
        EXPECT_EQ(uint64_member(object, "n"), row.uint64);
        EXPECT_EQ(int32_member_wrapped(object, "n"), row.int32);
        EXPECT_EQ(bounded_int64_member(object, "n", -5, 0), row.from_minus_five_to_zero);
    }
}

TEST(JsonMembers, MissingMembersWrongTypesAndNonObjectsGiveNothing)
{
    const auto object = nlohmann::ordered_json::parse(R"({"t":"text","b":false,"o":{},"a":[],"n":1})");
    EXPECT_EQ(*text_member(object, "t"), "text");
    // The text reader returns a pointer, so a wrong type shows as null, apart from a member that
    // holds an empty text.
    EXPECT_EQ(text_member(object, "n"), nullptr);
    EXPECT_EQ(text_or_empty(object, "t"), "text");
    EXPECT_EQ(text_or_empty(object, "b"), "");
    EXPECT_EQ(text_or(object, "t", "other"), "text");
    EXPECT_EQ(text_or(object, "b", "other"), "other");
    EXPECT_EQ(text_or(object, "missing", "other"), "other");
    // A stored false must stay distinct from an absent value: an empty optional doesn't compare
    // equal to false.
    EXPECT_EQ(bool_member(object, "b"), false);
    EXPECT_EQ(bool_member(object, "t"), std::nullopt);
    // The number 1 isn't taken for true.
    EXPECT_EQ(bool_member(object, "n"), std::nullopt);
    EXPECT_NE(object_member(object, "o"), nullptr);
    EXPECT_EQ(object_member(object, "a"), nullptr);
    EXPECT_NE(array_member(object, "a"), nullptr);
    EXPECT_EQ(array_member(object, "o"), nullptr);
    EXPECT_NE(member(object, "n"), nullptr);
    const auto lists = nlohmann::json::parse(R"({"l":["a",1,"b",null],"m":{"x":"1","y":2},"t":"a"})");
    // Elements of another type are skipped and the rest kept, here 1 and null; the map below loses
    // y in the same way. A member that isn't a list or a map at all gives an empty one.
    EXPECT_EQ(text_list_member(lists, "l"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(text_list_member(lists, "t"), std::vector<std::string>());
    EXPECT_EQ(text_map_member(lists, "m"), (std::map<std::string, std::string>{{"x", "1"}}));
    EXPECT_EQ(text_map_member(lists, "l"), (std::map<std::string, std::string>()));
    EXPECT_EQ(member(object, "missing"), nullptr);
    // None of these is an object, and nlohmann's own value() would throw on them. The first two
    // hold the text "t" themselves, so a reader that matched an element or the value instead of a
    // member name would show.
    for (const char* text : {"[\"t\"]", "\"t\"", "null", "3"}) {
        SCOPED_TRACE(text);
        const auto value = nlohmann::json::parse(text);
        EXPECT_EQ(member(value, "t"), nullptr);
        EXPECT_EQ(text_or_empty(value, "t"), "");
        EXPECT_EQ(text_or(value, "t", "?"), "?");
        EXPECT_EQ(int64_member_wrapped(value, "t"), std::nullopt);
        EXPECT_EQ(uint64_member(value, "t"), std::nullopt);
        EXPECT_EQ(bool_member(value, "t"), std::nullopt);
    }
}

// A missing member leaves the target, a boolean sets it, any other type is refused with the
// caller's message and leaves the target too; for a bool and an optional one alike.
TEST(JsonMembers, ReadBoolMemberLeavesMissingAndRefusesOtherTypes)
{
    const struct {
        const char* name;
        const char* document;
        // The target starts empty, so an empty value here means it was left alone.
        std::optional<bool> optional;
        // The target starts as true, so the row with false is the one that proves it gets written.
        bool flag;
        // An empty text means success. A document that isn't an object counts as a missing member,
        // not as a wrong type.
        const char* error;
    } rows[] = {
        {"missing", R"({})", std::nullopt, true, ""},
        {"true", R"({"b": true})", true, true, ""},
        {"false", R"({"b": false})", false, false, ""},
        {"text", R"({"b": "true"})", std::nullopt, true, "b must be true or false"},
        {"number", R"({"b": 0})", std::nullopt, true, "b must be true or false"},
        {"null", R"({"b": null})", std::nullopt, true, "b must be true or false"},
        {"no object", R"([{"b": false}])", std::nullopt, true, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto object = nlohmann::ordered_json::parse(row.document);
        std::optional<bool> optional;
        bool flag = true;
        const Result<void> read_optional = read_bool_member(object, "b", optional, "b must be true or false");
        const Result<void> read_flag = read_bool_member(object, "b", flag, "b must be true or false");
        EXPECT_EQ(optional, row.optional);
        EXPECT_EQ(flag, row.flag);
        // Success is folded into an empty text, so one comparison covers both outcomes.
        EXPECT_EQ(read_optional ? std::string() : read_optional.error(), row.error);
        EXPECT_EQ(read_flag ? std::string() : read_flag.error(), row.error);
    }
}

}  // namespace
}  // namespace zephrakon::base
