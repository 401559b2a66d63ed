/*
 * Pins both directions of the wire format: the exact text of a request, and which replies decode
 * into an id with either a result or an error. Requests are compared byte for byte; replies are
 * checked field by field, or as a refusal to decode.
 */
#include "client/response.h"

#include <gtest/gtest.h>

namespace zephrakon::client {
namespace {

using nlohmann::json;

TEST(EncodeRequest, CompactSortedWithParams)
{
    // A null params value is sent as an empty object, and keys come out in alphabetical order, so
    // "v" is last.
    EXPECT_EQ(encode_request(3, "status", json()), R"({"id":3,"method":"status","params":{},"v":1})");
    EXPECT_EQ(encode_request(1, "projects.set", json{{"on", true}, {"name", "caf\xc3\xa9"}}),
              "{\"id\":1,\"method\":\"projects.set\",\"params\":{\"name\":\"caf\xc3\xa9\",\"on\":true},\"v\":1}");
    // The lone byte ff isn't valid UTF-8. It becomes U+FFFD, the bytes ef bf bd, instead of making
    // the encoding throw.
    EXPECT_EQ(encode_request(2, "x", json{{"name", "a\xff"}}),
              "{\"id\":2,\"method\":\"x\",\"params\":{\"name\":\"a\xef\xbf\xbd\"},\"v\":1}");
}

TEST(DecodeResponse, AcceptedAndRefusedReplies)
{
    struct Row {
        const char* name;
        const char* text;
        // False means that the whole reply is refused; the later columns are then not compared.
        bool decodes;
        std::int64_t id;
        // Decided by the presence of "result", so a null result is still a success, and a reply
        // with both members takes the result and leaves code and message empty.
        bool ok;
        json result;
        // An error object without a text code gets "unknown"; a message that is missing or
        // mistyped is just empty.
        const char* code;
        const char* message;
    };
    // The version is compared as a number, so 1.0 passes and "1" doesn't. The id must be an
    // integer: 3.5 is refused, not cut to 3.
    const Row rows[] = {
        {"result", R"({"v":1,"id":4,"result":{"a":1}})", true, 4, true, json{{"a", 1}}, "", ""},
        {"null result", R"({"v":1,"id":4,"result":null})", true, 4, true, json(), "", ""},
        {"version as 1.0", R"({"v":1.0,"id":4,"result":0})", true, 4, true, json(0), "", ""},
        {"both result and error", R"({"v":1,"id":4,"result":1,"error":{"code":"x"}})", true, 4, true, json(1), "", ""},
        {"error", R"({"v":1,"id":0,"error":{"code":"bad_request","message":"the request couldn't be read"}})", true, 0,
         false, json(), "bad_request", "the request couldn't be read"},
        {"error without code or message", R"({"v":1,"id":5,"error":{}})", true, 5, false, json(), "unknown", ""},
        {"numeric code", R"({"v":1,"id":5,"error":{"code":7,"message":9}})", true, 5, false, json(), "unknown", ""},
        {"version 2", R"({"v":2,"id":4,"result":0})", false, 0, false, json(), "", ""},
        {"version as text", R"({"v":"1","id":4,"result":0})", false, 0, false, json(), "", ""},
        {"no version", R"({"id":4,"result":0})", false, 0, false, json(), "", ""},
        {"fractional id", R"({"v":1,"id":3.5,"result":0})", false, 0, false, json(), "", ""},
        {"id as text", R"({"v":1,"id":"3","result":0})", false, 0, false, json(), "", ""},
        {"neither result nor error", R"({"v":1,"id":3})", false, 0, false, json(), "", ""},
        {"error not an object", R"({"v":1,"id":3,"error":"bad"})", false, 0, false, json(), "", ""},
        {"array", R"([1])", false, 0, false, json(), "", ""},
        {"not JSON", "{", false, 0, false, json(), "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto response = decode_response(row.text);
        // Stops the test on a mismatch, before the fields of an empty response could be read.
        ASSERT_EQ(response.has_value(), row.decodes);
        if (!response)
            continue;
        EXPECT_EQ(response->id, row.id);
        EXPECT_EQ(response->ok, row.ok);
        EXPECT_EQ(response->result, row.result);
        EXPECT_EQ(response->code, row.code);
        EXPECT_EQ(response->message, row.message);
    }
}

}  // namespace
}  // namespace zephrakon::client
