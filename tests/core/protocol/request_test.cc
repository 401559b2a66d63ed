/*
 * Feeds request texts to parse_request and, for the refused ones, also to request_id and
 * read_request, which must agree on the code and on the id to answer with. That id is the one in
 * the text where it could be read, and 0 otherwise. The later tests look at what an accepted
 * request holds: its method, its params and ids at both ends of their range.
 */
#include "core/protocol/request.h"

#include <gtest/gtest.h>

namespace zephrakon::core::protocol {
namespace {

TEST(ParseRequest, AcceptedAndRefusedTexts)
{
    struct Row {
        const char* name;
        std::string text;
        const char* code;  // empty when the request is accepted
        std::int64_t id;   // the parsed id, or request_id of a refused text
    };
    // One character too many: the table accepts a method of 64 characters and refuses this one.
    const std::string long_method(65, 'a');
    // The version must be the integer 1, so 1.0 and "1" are refused, yet their id 3 is still
    // found. An id that is itself unusable gives 0. Depth counts the outer object and params as
    // well: 2 + 126 arrays make 128 and pass, while 2 + 127 make 129 and are refused with id 0,
    // although the text says 6. Brackets inside a text don't count, not even after an escaped
    // quote.
    const Row rows[] = {
        {"plain status", R"({"v":1,"id":3,"method":"status"})", "", 3},
        {"negative id", R"({"v":1,"id":-5,"method":"status"})", "", -5},
        {"id 0", R"({"v":1,"id":0,"method":"status","params":{}})", "", 0},
        {"unknown members are ignored", R"({"v":1,"id":4,"method":"a.b_c9","x":[1]})", "", 4},
        {"64-character method", R"({"v":1,"id":2,"method":")" + std::string(64, 'm') + R"("})", "", 2},
        {"version 2", R"({"v":2,"id":3,"method":"status"})", "unsupported_version", 3},
        {"no version", R"({"id":3,"method":"status"})", "unsupported_version", 3},
        {"version as float", R"({"v":1.0,"id":3,"method":"status"})", "unsupported_version", 3},
        {"version as text", R"({"v":"1","id":3,"method":"status"})", "unsupported_version", 3},
        {"not JSON", "status please", "bad_request", 0},
        {"JSON but no object", "[1,2]", "bad_request", 0},
        {"only blanks", std::string(4096, ' ') + "\n\t", "bad_request", 0},
        {"object after a byte order mark and blanks",
         "\xEF\xBB\xBF \r\n"
         R"({"v":1,"id":8,"method":"status"})",
         "", 8},
        {"comment is not JSON", R"({"v":1,"id":3,"method":"status"} // hi)", "bad_request", 0},
        {"id as text", R"({"v":1,"id":"3","method":"status"})", "bad_request", 0},
        {"id as float", R"({"v":1,"id":3.5,"method":"status"})", "bad_request", 0},
        {"no id", R"({"v":1,"method":"status"})", "bad_request", 0},
        {"capital letter", R"({"v":1,"id":3,"method":"Status"})", "bad_request", 3},
        {"hyphen", R"({"v":1,"id":3,"method":"projects-list"})", "bad_request", 3},
        {"65 characters", R"({"v":1,"id":3,"method":")" + long_method + R"("})", "bad_request", 3},
        {"empty method", R"({"v":1,"id":3,"method":""})", "bad_request", 3},
        {"method not text", R"({"v":1,"id":3,"method":7})", "bad_request", 3},
        {"params null", R"({"v":1,"id":3,"method":"status","params":null})", "bad_request", 3},
        {"params array", R"({"v":1,"id":3,"method":"status","params":[]})", "bad_request", 3},
        {"nested 128 deep",
         R"({"v":1,"id":6,"method":"shared.set","params":{"a":)" + std::string(126, '[') + std::string(126, ']') + "}}",
         "", 6},
        {"nested 129 deep",
         R"({"v":1,"id":6,"method":"shared.set","params":{"a":)" + std::string(127, '[') + std::string(127, ']') + "}}",
         "bad_request", 0},
        {"brackets in a text don't nest",
         R"({"v":1,"id":7,"method":"status","params":{"a":")" + std::string(300, '[') + R"(\"{"}})", "", 7},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto request = parse_request(row.text);
        if (std::string(row.code).empty()) {
            ASSERT_TRUE(request) << request.refusal().code;
            EXPECT_EQ(request->id, row.id);
        } else {
            ASSERT_FALSE(request);
            EXPECT_EQ(request.refusal().code, row.code);
            // The message is the same for both codes, so only the code tells an unsupported
            // version from a malformed request.
            EXPECT_EQ(request.error(), "the request couldn't be read");
            // A refused text's id can be had in two ways, from request_id on the text alone or
            // from read_request together with the refusal, and both must give the same one.
            EXPECT_EQ(request_id(row.text), row.id);
            auto reading = read_request(row.text);
            ASSERT_FALSE(reading.request);
            EXPECT_EQ(reading.request.refusal().code, row.code);
            EXPECT_EQ(reading.refused_id, row.id);
        }
    }
}

TEST(ParseRequest, ParamsAreCopiedOrEmpty)
{
    auto with = parse_request(R"({"v":1,"id":1,"method":"projects.set","params":{"name":"a","on":true}})");
    ASSERT_TRUE(with);
    EXPECT_EQ(with->method, "projects.set");
    // Compared as parsed JSON, so the order of the members doesn't matter.
    EXPECT_EQ(with->params, nlohmann::json::parse(R"({"name":"a","on":true})"));
    auto without = parse_request(R"({"v":1,"id":1,"method":"status"})");
    ASSERT_TRUE(without);
    // A request without params holds an empty object, not null, so code that looks up members
    // needs no special case for it.
    EXPECT_TRUE(without->params.is_object());
    EXPECT_TRUE(without->params.empty());
}

TEST(ParseRequest, LargeIdsAreSigned64Bit)
{
    // The JSON library stores a nonnegative integer as unsigned and a negative one as signed, so
    // the two ends of the range reach the id by different ways. Neither may pass through a double:
    // INT64_MAX would round up to 2^63, which no longer fits.
    auto large = parse_request(R"({"v":1,"id":9223372036854775807,"method":"status"})");
    ASSERT_TRUE(large);
    EXPECT_EQ(large->id, INT64_MAX);
    auto smallest = parse_request(R"({"v":1,"id":-9223372036854775808,"method":"status"})");
    ASSERT_TRUE(smallest);
    EXPECT_EQ(smallest->id, INT64_MIN);
}

}  // namespace
}  // namespace zephrakon::core::protocol
