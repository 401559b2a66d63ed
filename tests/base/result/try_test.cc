/*
 * Checks ZEPH_TRY, which takes the value out of a Result or returns its refusal from the enclosing
 * function, and ZEPH_TRY_VOID, which keeps no value. Because the macros return from the function
 * they stand in, each use sits in a small helper that a test calls. The helpers differ in return
 * type and in where the value goes, and their counters show which calls ran and how often.
 */
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "base/result/result.h"

namespace zephrakon::base {
namespace {

// Each step records that it ran, so a test sees where a chain of TRYs stopped.
struct Steps {
    std::vector<std::string> ran;

    // Gives the number of steps run so far, this one included, so the value also tells the step's
    // place in the chain.
    Result<int> number(const std::string& name, std::optional<Refusal> refusal)
    {
        // Recorded before the refusal is returned, so a failing step appears in the list too.
        ran.push_back(name);
        if (refusal)
            return *std::move(refusal);
        return static_cast<int>(ran.size());
    }

    Result<void> nothing(const std::string& name, std::optional<Refusal> refusal)
    {
        ran.push_back(name);
        if (refusal)
            return *std::move(refusal);
        return succeeded();
    }
};

// Fills code, message and cause, so a macro that dropped one of them on the way would be noticed.
Refusal disk_full()
{
    Refusal refusal = refused("write_failed", "can't write settings.json: No space left on device");
    refusal.cause = std::error_code(ENOSPC, std::generic_category());
    return refusal;
}

// Two value steps and a void one between them: the sum of the values, or the first refusal.
Result<int> chain(Steps& steps, int failing)
{
    // The variable is declared in the function's own scope, since the sum below still needs it. A
    // failing of 1 to 3 picks the step that refuses, and 0 lets them all succeed.
    ZEPH_TRY(const int first, steps.number("first", failing == 1 ? std::optional(disk_full()) : std::nullopt));
    ZEPH_TRY_VOID(steps.nothing("second", failing == 2 ? std::optional(disk_full()) : std::nullopt));
    ZEPH_TRY(const int third, steps.number("third", failing == 3 ? std::optional(disk_full()) : std::nullopt));
    return first * 10 + third;
}

TEST(TryTest, YieldsTheValueOrPassesTheFirstRefusalOnUnchanged)
{
    struct Row {
        const char* name;
        int failing;
        std::vector<std::string> ran;
    };
    const Row rows[] = {
        {"all succeed", 0, {"first", "second", "third"}},
        {"a value step fails first", 1, {"first"}},
        {"the void step fails", 2, {"first", "second"}},
        {"the last value step fails", 3, {"first", "second", "third"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Steps steps;
        const Result<int> result = chain(steps, row.failing);
        EXPECT_EQ(steps.ran, row.ran);
        if (row.failing == 0) {
            ASSERT_TRUE(result.ok());
            // The void step counts too, so the values are 1 and 3, and 1 * 10 + 3 is 13.
            EXPECT_EQ(*result, 13);
            continue;
        }
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.refusal().code, "write_failed");
        EXPECT_EQ(result.error(), "can't write settings.json: No space left on device");
        // Compares through the generic category, which holds for the ENOSPC set in disk_full.
        EXPECT_EQ(result.refusal().cause, std::errc::no_space_on_device);
    }
}

Result<std::unique_ptr<std::string>> owned(bool fails)
{
    if (fails)
        return failed("can't open the package");
    return std::make_unique<std::string>("contents");
}

Result<std::size_t> owned_length(bool fails)
{
    // A unique_ptr can't be copied, so this line compiles only if the macro moves the value out.
    // The refusal also crosses from one Result type to another.
    ZEPH_TRY(std::unique_ptr<std::string> text, owned(fails));
    return text->size();
}

TEST(TryTest, MovesAMoveOnlyValueOut)
{
    const Result<std::size_t> length = owned_length(false);
    ASSERT_TRUE(length.ok());
    EXPECT_EQ(*length, 8u);

    const Result<std::size_t> refused_length = owned_length(true);
    ASSERT_FALSE(refused_length.ok());
    EXPECT_EQ(refused_length.error(), "can't open the package");
    // A refusal made by failed carries a message but no code.
    EXPECT_TRUE(refused_length.refusal().code.empty());
}

// A handler's shape: nothing on success, the refusal otherwise.
std::optional<Refusal> handle(Steps& steps, bool fails)
{
    // Here the refusal has to convert to an optional one instead of a Result.
    ZEPH_TRY_VOID(steps.nothing("handled", fails ? std::optional(disk_full()) : std::nullopt));
    return std::nullopt;
}

TEST(TryTest, ReturnsIntoAnOptionalRefusal)
{
    Steps steps;
    EXPECT_FALSE(handle(steps, false).has_value());
    const std::optional<Refusal> refusal = handle(steps, true);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->code, "write_failed");
    EXPECT_EQ(refusal->cause, std::errc::no_space_on_device);
}

Result<int> counted(int& calls, bool fails)
{
    // Counts evaluations: a macro that expanded its expression twice would raise this twice.
    ++calls;
    if (fails)
        return failed("can't count");
    return calls * 10;
}

// Into a variable that already holds a value, as a member is filled from its maker; a void step
// that drops a value; and a branch without braces, where ZEPH_TRY_VOID stands as one statement.
Result<void> fill(int& into, int& calls, bool fails)
{
    // Runs on the first fill alone, because later calls find the counter above zero.
    if (calls == 0)
        ZEPH_TRY_VOID(counted(calls, false));
    ZEPH_TRY(into, counted(calls, fails));
    return succeeded();
}

TEST(TryTest, AssignsAnExistingVariableOnlyOnSuccessAndEvaluatesEachCallOnce)
{
    int into = -1;
    int calls = 0;
    ASSERT_TRUE(fill(into, calls, false).ok());
    // The dropped call makes the counter 1, the assigned one makes it 2 and yields 2 * 10.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(into, 20);

    const Result<void> refused_fill = fill(into, calls, true);
    ASSERT_FALSE(refused_fill.ok());
    EXPECT_EQ(refused_fill.error(), "can't count");
    // The branch is skipped this time, so one failing call takes the counter from 2 to 3, and the
    // variable keeps its 20.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(into, 20);
}

}  // namespace
}  // namespace zephrakon::base
