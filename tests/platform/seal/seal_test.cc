#include "platform/seal/seal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::platform {
namespace {

const std::vector<std::uint8_t> Plain = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
constexpr std::string_view Description = "Zephrakon local CA key";

class SealTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        environment.set("XDG_DATA_HOME", (home / "data").string());
        environment.set("HOME", home.path().string());
    }

    std::filesystem::path key_path() const { return home / "data/zephrakon-user/seal.key"; }

    test::TempFolder home;
    test::EnvironmentGuard environment;
};

mode_t mode_of(const std::filesystem::path& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST_F(SealTest, RoundTripMakesAPrivateKeyOnce)
{
    std::string error;
    auto blob = seal_bytes(Plain, Description, error);
    ASSERT_TRUE(blob) << error;
    EXPECT_EQ(mode_of(key_path()), 0600u);
    EXPECT_EQ(mode_of(key_path().parent_path()), 0700u);
    EXPECT_EQ(std::filesystem::file_size(key_path()), 32u);
    EXPECT_EQ(std::string(blob->begin(), blob->begin() + 4), "ZSL1");
    EXPECT_EQ(blob->size(), 8u + 24u + Plain.size() + 16u);

    auto second = seal_bytes(Plain, Description, error);
    ASSERT_TRUE(second);
    EXPECT_NE(*blob, *second);  // a fresh nonce every time
    EXPECT_EQ(unseal_bytes(*blob, Description, error), Plain);
    EXPECT_EQ(unseal_bytes(*second, Description, error), Plain);
}

TEST_F(SealTest, WithoutXdgDataHomeTheKeyLivesUnderHome)
{
    environment.unset("XDG_DATA_HOME");
    EXPECT_EQ(seal_key_path(), home / ".local/share/zephrakon-user/seal.key");
    environment.set("XDG_DATA_HOME", "relative/path");
    EXPECT_EQ(seal_key_path(), home / ".local/share/zephrakon-user/seal.key");
    environment.unset("HOME");
    environment.unset("XDG_DATA_HOME");
    EXPECT_EQ(seal_key_path(), std::nullopt);
    std::string error;
    EXPECT_FALSE(seal_bytes(Plain, Description, error));
    EXPECT_EQ(error, "no folder for the sealing key (XDG_DATA_HOME or HOME)");
}

TEST_F(SealTest, RefusesWhatWasChangedOrMadeElsewhere)
{
    std::string error;
    auto blob = seal_bytes(Plain, Description, error);
    ASSERT_TRUE(blob) << error;

    struct Row {
        const char* name;
        std::vector<std::uint8_t> blob;
        std::string description;
        const char* expected;
    };
    auto flipped = [&](std::size_t at) {
        auto copy = *blob;
        copy[at] ^= 0x01;
        return copy;
    };
    auto other_uid = *blob;
    other_uid[4] ^= 0x01;
    const Row rows[] = {
        {"another user's uid", other_uid, std::string(Description), "it was sealed for another user"},
        {"changed magic", flipped(0), std::string(Description), "it is damaged"},
        {"changed nonce", flipped(10), std::string(Description), "it is damaged or was sealed with another key"},
        {"changed ciphertext", flipped(33), std::string(Description), "it is damaged or was sealed with another key"},
        {"changed tag", flipped(blob->size() - 1), std::string(Description),
         "it is damaged or was sealed with another key"},
        {"cut short", std::vector<std::uint8_t>(blob->begin(), blob->begin() + 40), std::string(Description),
         "it is damaged"},
        {"other purpose", *blob, "another secret", "it is damaged or was sealed with another key"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string reason;
        EXPECT_EQ(unseal_bytes(row.blob, row.description, reason), std::nullopt);
        EXPECT_EQ(reason, row.expected);
    }
}

TEST_F(SealTest, AnotherMasterKeyCantOpenACopiedBlob)
{
    std::string error;
    auto blob = seal_bytes(Plain, Description, error);
    ASSERT_TRUE(blob) << error;
    // The same data folder seen from another account: a different master key.
    test::TempFolder other_home;
    environment.set("XDG_DATA_HOME", (other_home / "data").string());
    EXPECT_EQ(unseal_bytes(*blob, Description, error), std::nullopt);
    EXPECT_EQ(error, "the sealing key is missing");
    ASSERT_TRUE(seal_bytes(Plain, Description, error));
    EXPECT_EQ(unseal_bytes(*blob, Description, error), std::nullopt);
    EXPECT_EQ(error, "it is damaged or was sealed with another key");
}

TEST_F(SealTest, AKeyOthersCanReadIsNotUsed)
{
    std::string error;
    ASSERT_TRUE(seal_bytes(Plain, Description, error)) << error;
    ASSERT_EQ(::chmod(key_path().c_str(), 0644), 0);
    EXPECT_EQ(seal_bytes(Plain, Description, error), std::nullopt);
    EXPECT_EQ(error, "the sealing key " + key_path().string() + " is not private to this user");
}

}  // namespace
}  // namespace zephrakon::platform
