#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/result/result.h"

// The table the change readers' tests share: rows of params and what the reader makes of them,
// written out as text so one literal shows either the refusal or the changes.
namespace zephrakon::test {

struct ParamsRow {
    const char* name;
    nlohmann::json params;
    std::string expected;
};

// What `read` makes of `params`: "code: message" when it refuses them, else the changes as
// `write` puts them in a JSON object.
template <typename Read, typename Write>
std::string changes_outcome(const nlohmann::json& params, Read read, Write write)
{
    const auto changes = read(params);
    if (!changes)
        return changes.refusal().code + ": " + changes.error();
    nlohmann::json written = nlohmann::json::object();
    write(written, *changes);
    return written.dump();
}

// Writes each member of `changes` (name to a value or null for the default) under `written[key]`.
template <typename Changes>
void write_optional_members(nlohmann::json& written, const char* key, const Changes& changes)
{
    for (const auto& [name, value] : changes)
        written[key][name] = value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// Checks each row's outcome under its name.
inline void expect_outcomes(std::span<const ParamsRow> rows,
                            const std::function<std::string(const nlohmann::json&)>& outcome)
{
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(outcome(row.params), row.expected);
    }
}

}  // namespace zephrakon::test
