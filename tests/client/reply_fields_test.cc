/*
 * Pins the small typed getters for reply members: a wrong type or a missing member yields the
 * default, without conversion.
 */
#include "client/reply_fields.h"

#include <gtest/gtest.h>

namespace zephrakon::client {
namespace {

using nlohmann::json;

TEST(ReplyFields, WrongTypesCountAsDefaults)
{
    // The 7 is built from a signed int, which the library stores as signed, so json_unsigned has
    // to accept any integer that isn't negative.
    json reply = {{"text", "a"}, {"number", 7}, {"negative", -2}, {"real", 1.5},
                  {"yes", true}, {"no", false}, {"null", nullptr}};
    EXPECT_EQ(json_string_or_empty(reply, "text"), "a");
    EXPECT_EQ(json_string_or_empty(reply, "number"), "");
    EXPECT_EQ(json_string_or_empty(reply, "missing", "?"), "?");
    EXPECT_EQ(json_string_or_empty(json::array(), "text", "?"), "?");
    EXPECT_EQ(json_integer_or_zero(reply, "number"), 7);
    EXPECT_EQ(json_integer_or_zero(reply, "negative"), -2);
    // A real number is refused, not rounded: 1.5 gives 0, not 1.
    EXPECT_EQ(json_integer_or_zero(reply, "real"), 0);
    EXPECT_EQ(json_integer_or_zero(reply, "text"), 0);
    EXPECT_EQ(json_unsigned(reply, "number"), 7u);
    EXPECT_EQ(json_unsigned(reply, "negative"), std::nullopt);
    EXPECT_EQ(json_unsigned(reply, "null"), std::nullopt);
    EXPECT_TRUE(json_true(reply, "yes"));
    EXPECT_FALSE(json_true(reply, "no"));
    EXPECT_FALSE(json_true(reply, "number"));
    // This value is the text "yes", not an object with a member of that name.
    EXPECT_FALSE(json_true(json("yes"), "yes"));
}

}  // namespace
}  // namespace zephrakon::client
