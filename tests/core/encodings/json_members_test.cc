#include "core/encodings/json_members.h"

#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace zephrakon::core {
namespace {

// The integer readers differ only in what they make of numbers outside their range; each row is
// one member value as it arrives in a document.
TEST(JsonMembers, IntegerReadersTellTheirRangesApart)
{
    struct Row {
        const char* name;
        const char* value;
        std::optional<std::int64_t> int64;
        std::optional<std::int64_t> wrapped;
        std::optional<std::uint64_t> uint64;
    };
    const Row rows[] = {
        {"zero", "0", 0, 0, 0u},
        {"negative", "-5", -5, -5, std::nullopt},
        {"largest signed", "9223372036854775807", INT64_MAX, INT64_MAX, 9223372036854775807u},
        {"past the signed range", "9223372036854775808", std::nullopt, INT64_MIN, 9223372036854775808u},
        {"largest unsigned", "18446744073709551615", std::nullopt, -1, 18446744073709551615u},
        {"fraction", "1.5", std::nullopt, std::nullopt, std::nullopt},
        {"text", "\"7\"", std::nullopt, std::nullopt, std::nullopt},
        {"boolean", "true", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto object = nlohmann::json::parse(std::string("{\"n\":") + row.value + "}");
        EXPECT_EQ(int64_member(object, "n"), row.int64);
        EXPECT_EQ(int64_member_wrapped(object, "n"), row.wrapped);
        EXPECT_EQ(uint64_member(object, "n"), row.uint64);
    }
}

TEST(JsonMembers, MissingMembersWrongTypesAndNonObjectsGiveNothing)
{
    const auto object = nlohmann::ordered_json::parse(R"({"t":"text","b":false,"o":{},"a":[],"n":1})");
    EXPECT_EQ(*text_member(object, "t"), "text");
    EXPECT_EQ(text_member(object, "n"), nullptr);
    EXPECT_EQ(text_or_empty(object, "t"), "text");
    EXPECT_EQ(text_or_empty(object, "b"), "");
    EXPECT_EQ(bool_member(object, "b"), false);
    EXPECT_EQ(bool_member(object, "t"), std::nullopt);
    EXPECT_NE(object_member(object, "o"), nullptr);
    EXPECT_EQ(object_member(object, "a"), nullptr);
    EXPECT_NE(array_member(object, "a"), nullptr);
    EXPECT_EQ(array_member(object, "o"), nullptr);
    EXPECT_NE(member(object, "n"), nullptr);
    EXPECT_EQ(member(object, "missing"), nullptr);
    for (const char* text : {"[\"t\"]", "\"t\"", "null", "3"}) {
        SCOPED_TRACE(text);
        const auto value = nlohmann::json::parse(text);
        EXPECT_EQ(member(value, "t"), nullptr);
        EXPECT_EQ(text_or_empty(value, "t"), "");
        EXPECT_EQ(int64_member_wrapped(value, "t"), std::nullopt);
    }
}

}  // namespace
}  // namespace zephrakon::core
