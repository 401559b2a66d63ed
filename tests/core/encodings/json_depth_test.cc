#include "core/encodings/json_depth.h"

#include <string>

#include <gtest/gtest.h>

namespace zephrakon::core {
namespace {

TEST(JsonDepth, CountsArraysAndObjectsOutsideStrings)
{
    struct Row {
        const char* name;
        std::string text;
        bool allowed;
    };
    const std::string open_129(129, '[');
    const Row rows[] = {
        {"128 arrays", std::string(128, '[') + std::string(128, ']'), true},
        {"129 arrays", open_129 + std::string(129, ']'), false},
        {"unclosed 129 arrays", open_129, false},
        {"objects and arrays mixed",
         [] {
             std::string text;
             for (int level = 0; level < 65; ++level)
                 text += "{\"a\":[";
             return text;
         }(),
         false},
        {"side by side, not nested",
         [] {
             std::string text = "[";
             for (int index = 0; index < 200; ++index)
                 text += "[[]],";
             return text + "0]";
         }(),
         true},
        {"brackets in a string", "[\"" + open_129 + "\"]", true},
        {"an escaped quote keeps the string open", "[\"\\\"" + open_129 + "\"]", true},
        {"an escaped backslash ends before the quote", "[\"\\\\\"" + open_129, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(json_depth_allowed(row.text), row.allowed);
    }
}

}  // namespace
}  // namespace zephrakon::core
