/*
 * Checks the length, the alphabet and the randomness of generated passwords.
 */
#include "core/secrets/random_password.h"

#include <gtest/gtest.h>

namespace zephrakon::core {
namespace {

TEST(RandomPassword, LengthAndAlphabet)
{
    EXPECT_EQ(PasswordAlphabet.size(), 57u);
    // Length zero is a valid request and gives an empty string, not nullopt.
    EXPECT_EQ(random_password(0), std::optional<std::string>(""));
    auto password = random_password(24);
    ASSERT_TRUE(password.has_value());
    EXPECT_EQ(password->size(), 24u);
    // Long enough to cross several 64-byte draws and to meet every character.
    auto long_password = random_password(5000);
    ASSERT_TRUE(long_password.has_value());
    EXPECT_EQ(long_password->size(), 5000u);
    EXPECT_EQ(long_password->find_first_not_of(PasswordAlphabet), std::string::npos);
    EXPECT_EQ(long_password->find_first_of("IOl01"), std::string::npos);
    // With even draws, one given character is missing from 5000 with a chance of (56/57)^5000,
    // about 1 in 10^38.
    for (char c : PasswordAlphabet)
        EXPECT_NE(long_password->find(c), std::string::npos) << c;
    EXPECT_NE(random_password(24), password);
}

}  // namespace
}  // namespace zephrakon::core
