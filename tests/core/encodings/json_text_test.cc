#include "core/encodings/json_text.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zephrakon::core {
namespace {

TEST(ParseJsonText, BuildsTheSameValueAsTheLibrary)
{
    const std::vector<std::string> texts = {
        R"({"a": [1, [2, {"b": [[], {}]}], -3, 4.5, "x"], "c": {"d": {"e": null}}, "f": true})",
        R"([[[[1]]], {"k": [false]}, "\u00e9"])",
        "\xef\xbb\xbf\"bare\"",
        "12",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        std::size_t error_byte = 0;
        auto value = parse_json_text(text, error_byte);
        ASSERT_TRUE(value);
        EXPECT_EQ(*value, nlohmann::json::parse(text));
    }
}

TEST(ParseJsonText, RepeatedKeyKeepsItsLastValue)
{
    std::size_t error_byte = 0;
    auto value = parse_json_text(R"({"k": 1, "o": {"k": [1]}, "k": 2})", error_byte);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->dump(), R"({"k":2,"o":{"k":[1]}})");
}

TEST(ParseJsonText, FaultsGiveTheBytesRead)
{
    struct Row {
        std::string text;
        std::size_t byte;
    };
    const std::vector<Row> rows = {
        {"", 1}, {"{", 2}, {"{} x", 4}, {"[1,]", 4}, {"{\"a\": 1} // note", 10}, {"\"\xff\"", 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        std::size_t error_byte = 0;
        EXPECT_FALSE(parse_json_text(row.text, error_byte));
        EXPECT_EQ(error_byte, row.byte);
    }
}

}  // namespace
}  // namespace zephrakon::core
