/*
 * Pins the exact text of replies and the rules by which the parameter readers take typed values
 * out of params. Replies are compared as whole strings, so member order, spacing and the version
 * member all count.
 */
#include "core/protocol/reply.h"

#include <gtest/gtest.h>

#include "core/protocol/params.h"

namespace zephrakon::core::protocol {
namespace {

TEST(Reply, FormsAreCompactAndSorted)
{
    EXPECT_EQ(result_reply(3, nlohmann::json::object()), R"({"id":3,"result":{},"v":1})");
    EXPECT_EQ(result_reply(-5, nlohmann::json{{"b", 1}, {"a", "x"}}), R"({"id":-5,"result":{"a":"x","b":1},"v":1})");
    EXPECT_EQ(error_reply(0, "bad_request", "the request couldn't be read"),
              R"({"error":{"code":"bad_request","message":"the request couldn't be read"},"id":0,"v":1})");
}

TEST(Reply, AKeptResultTextIsRepliedAsTheResultItself)
{
    const nlohmann::json results[] = {nlohmann::json::object(), nlohmann::json{{"b", 1}, {"a", "x"}}, nullptr,
                                      nlohmann::json::array({1, "two"})};
    // The last id is 2^53 + 1, which a double can't hold: passed through one, it would come back
    // as 9007199254740992.
    for (const std::int64_t id : {std::int64_t{0}, std::int64_t{3}, std::int64_t{-5}, std::int64_t{9007199254740993}}) {
        for (const nlohmann::json& result : results) {
            SCOPED_TRACE(std::to_string(id) + " " + result.dump());
            EXPECT_EQ(result_reply_text(id, compact_json(result)), result_reply(id, result));
        }
    }
}

TEST(Reply, IllFormedUtf8BecomesReplacementCharacter)
{
    // The JSON library throws on a lone \xff when it dumps with its default settings. Here the
    // byte must become U+FFFD, while the well-formed text below passes through unescaped.
    EXPECT_EQ(
        error_reply(1, "unknown_method", "this Zephrakon doesn't know \"\xff\""),
        "{\"error\":{\"code\":\"unknown_method\",\"message\":\"this Zephrakon doesn't know \\\"\xEF\xBF\xBD\\\"\"},"
        "\"id\":1,\"v\":1}");
    EXPECT_EQ(result_reply(1, "caf\xC3\xA9"), "{\"id\":1,\"result\":\"caf\xC3\xA9\",\"v\":1}");
}

TEST(Params, ReadersTakeOnlyTheirType)
{
    // A member of the wrong type reads like a missing one. For string_param that is an empty text,
    // so its caller can't tell a missing name from an empty one.
    auto params = nlohmann::json::parse(R"({"on":true,"name":"blog","id":7,"big":18446744073709551615,"f":1.5})");
    EXPECT_EQ(optional_bool_param(params, "on"), true);
    EXPECT_EQ(optional_bool_param(params, "name"), std::nullopt);
    EXPECT_EQ(optional_bool_param(params, "missing"), std::nullopt);
    EXPECT_EQ(string_param(params, "name"), "blog");
    EXPECT_EQ(string_param(params, "on"), "");
    EXPECT_EQ(job_id_param(params), 7);
    EXPECT_EQ(job_id_param(nlohmann::json::parse(R"({"id":"7"})")), std::nullopt);
    EXPECT_EQ(job_id_param(nlohmann::json::parse(R"({"id":7.0})")), std::nullopt);
    EXPECT_EQ(job_id_param(nlohmann::json::parse("[7]")), std::nullopt);
    EXPECT_EQ(string_param(nlohmann::json::parse("[7]"), "name"), "");
}

}  // namespace
}  // namespace zephrakon::core::protocol
