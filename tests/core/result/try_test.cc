/*
 * Exercises TRY, which yields the value of a successful Result and otherwise returns its refusal
 * from the enclosing function. Small functions put it to work in a chain of steps, on a move-only
 * value, in a function that returns an optional refusal, and twice in one expression. The tests
 * then look at which calls ran and whether the refusal's code, message and cause came through.
 */
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "core/result/result.h"

namespace zephrakon::core {
namespace {

// Each step records that it ran, so a test sees where a chain of TRYs stopped.
struct Steps {
    std::vector<std::string> ran;

    Result<int> number(const std::string& name, std::optional<Refusal> refusal)
    {
        // Recorded before the refusal is looked at, so a failing step is listed too and ends the
        // list.
        ran.push_back(name);
        if (refusal)
            return *std::move(refusal);
        // The value is the step's place in the run: the void step is recorded as well, so the
        // third step yields 3, not 2.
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

Refusal disk_full()
{
    Refusal refusal = refused("write_failed", "can't write settings.json: No space left on device");
    // ENOSPC in the generic category compares equal to std::errc::no_space_on_device, which is how
    // the tests recognize the cause.
    refusal.cause = std::error_code(ENOSPC, std::generic_category());
    return refusal;
}

// Two value steps and a void one between them: the sum of the values, or the first refusal.
Result<int> chain(Steps& steps, int failing)
{
    const int first = TRY(steps.number("first", failing == 1 ? std::optional(disk_full()) : std::nullopt));
    TRY(steps.nothing("second", failing == 2 ? std::optional(disk_full()) : std::nullopt));
    const int third = TRY(steps.number("third", failing == 3 ? std::optional(disk_full()) : std::nullopt));
    // With no failure this is 1 * 10 + 3 = 13. Had the void step not run, it would be 12.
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
            EXPECT_EQ(*result, 13);
            continue;
        }
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.refusal().code, "write_failed");
        EXPECT_EQ(result.error(), "can't write settings.json: No space left on device");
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
    // A unique_ptr can't be copied, so this compiles only if TRY moves the value out of the
    // Result.
    std::unique_ptr<std::string> text = TRY(owned(fails));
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
    // A refusal made by failed has a message but no code, and passing through TRY must not add
    // one.
    EXPECT_TRUE(refused_length.refusal().code.empty());
}

// A handler's shape: nothing on success, the refusal otherwise.
std::optional<Refusal> handle(Steps& steps, bool fails)
{
    // The return type here is no Result, so what TRY returns must convert to an optional refusal
    // as well.
    TRY(steps.nothing("handled", fails ? std::optional(disk_full()) : std::nullopt));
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

Result<int> counted(int& calls)
{
    ++calls;
    return calls;
}

Result<int> summed(int& calls)
{
    // The order in which the two operands are evaluated is unspecified, but the calls yield 1 and
    // 2 either way, so the sum is 3.
    const int sum = TRY(counted(calls)) + TRY(counted(calls));
    return sum;
}

TEST(TryTest, EvaluatesEachCallOnceInOneExpression)
{
    int calls = 0;
    const Result<int> sum = summed(calls);
    // If TRY evaluated its argument twice, there would be 4 calls.
    EXPECT_EQ(calls, 2);
    ASSERT_TRUE(sum.ok());
    EXPECT_EQ(*sum, 3);
}

}  // namespace
}  // namespace zephrakon::core
