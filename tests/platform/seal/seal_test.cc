/*
 * Seals a short byte string and opens it again with a key file kept under the user's data folder,
 * which each test points into a temporary home. The tests cover the layout of the blob, where the
 * key is looked for and its file mode, and then the refusals for altered blobs, a different key
 * and a key that others can read. Sealing creates the key when there is none; unsealing only reads
 * it.
 */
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
    // Runs before each test, so no key exists until that test first seals and the user's real data
    // folder is left alone.
    void SetUp() override
    {
        environment.set("XDG_DATA_HOME", (home / "data").string());
        environment.set("HOME", home.path().string());
    }

    std::filesystem::path key_path() const { return home / "data/zephrakon-user/seal.key"; }

    // Members are destroyed in reverse order, so the guard goes before the folder that its
    // variables point into.
    test::TempFolder home;
    test::EnvironmentGuard environment;
};

// The refusal's message of a seal or unseal; "sealed" when it gave bytes.
std::string failure_of(const base::Result<std::vector<std::uint8_t>>& result)
{
    return result ? std::string("sealed") : result.error();
}

// The mask drops the file type bits: a regular file's 0100600 becomes 0600. A missing path gives
// 0, which matches none of the expected modes.
mode_t mode_of(const std::filesystem::path& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST_F(SealTest, RoundTripMakesAPrivateKeyOnce)
{
    auto blob = seal_bytes(Plain, Description);
    ASSERT_TRUE(blob) << blob.error();
    EXPECT_EQ(mode_of(key_path()), 0600u);
    EXPECT_EQ(mode_of(key_path().parent_path()), 0700u);
    EXPECT_EQ(std::filesystem::file_size(key_path()), 32u);
    EXPECT_EQ(std::string(blob->begin(), blob->begin() + 4), "ZSL1");
    // Four bytes of magic and four of uid, the nonce, the ciphertext as long as the plain text,
    // then the tag: 8 + 24 + 10 + 16 = 58. The offsets changed in the tests below rely on this
    // layout.
    EXPECT_EQ(blob->size(), 8u + 24u + Plain.size() + 16u);

    auto second = seal_bytes(Plain, Description);
    ASSERT_TRUE(second);
    EXPECT_NE(*blob, *second);  // a fresh nonce every time
    // Opening the first blob after the second seal shows that the key was reused; a new key would
    // have made it unreadable.
    for (const auto* sealed : {&*blob, &*second}) {
        auto opened = unseal_bytes(*sealed, Description);
        ASSERT_TRUE(opened) << opened.error();
        EXPECT_EQ(*opened, Plain);
    }
}

TEST_F(SealTest, WithoutXdgDataHomeTheKeyLivesUnderHome)
{
    environment.unset("XDG_DATA_HOME");
    EXPECT_EQ(seal_key_path(), home / ".local/share/zephrakon-user/seal.key");
    // A relative value counts as unset, so the path falls back to HOME.
    environment.set("XDG_DATA_HOME", "relative/path");
    EXPECT_EQ(seal_key_path(), home / ".local/share/zephrakon-user/seal.key");
    environment.unset("HOME");
    environment.unset("XDG_DATA_HOME");
    EXPECT_EQ(seal_key_path(), std::nullopt);
    EXPECT_EQ(failure_of(seal_bytes(Plain, Description)), "no folder for the sealing key (XDG_DATA_HOME or HOME)");
}

TEST_F(SealTest, RefusesWhatWasChangedOrMadeElsewhere)
{
    auto blob = seal_bytes(Plain, Description);
    ASSERT_TRUE(blob) << blob.error();

    struct Row {
        const char* name;
        std::vector<std::uint8_t> blob;
        std::string description;
        const char* expected;
    };
    // Works on a copy, so each row differs from the good blob in one bit only. In the 58 bytes, 10
    // falls in the nonce (8-31), 33 in the ciphertext (32-41) and 57 in the tag.
    auto flipped = [&](std::size_t at) {
        auto copy = *blob;
        copy[at] ^= 0x01;
        return copy;
    };
    auto other_uid = *blob;
    // Byte 4 is the first of the uid. This has a message of its own, unlike a blob that fails to
    // decrypt.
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
    // The cut blob's 40 bytes are fewer than the 8 + 24 + 16 = 48 that even empty content needs.
    // The description isn't stored in the blob, yet a different one makes opening fail.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(failure_of(unseal_bytes(row.blob, row.description)), row.expected);
    }
}

TEST_F(SealTest, AnotherMasterKeyCantOpenACopiedBlob)
{
    auto blob = seal_bytes(Plain, Description);
    ASSERT_TRUE(blob) << blob.error();
    // The same data folder seen from another account: a different master key.
    test::TempFolder other_home;
    environment.set("XDG_DATA_HOME", (other_home / "data").string());
    // Unsealing must not create a key here; the seal that follows does, and the refusal then
    // changes from a missing key to a wrong one.
    EXPECT_EQ(failure_of(unseal_bytes(*blob, Description)), "the sealing key is missing");
    ASSERT_TRUE(seal_bytes(Plain, Description));
    EXPECT_EQ(failure_of(unseal_bytes(*blob, Description)), "it is damaged or was sealed with another key");
}

TEST_F(SealTest, AKeyOthersCanReadIsNotUsed)
{
    ASSERT_EQ(failure_of(seal_bytes(Plain, Description)), "sealed");
    // The key from the first seal is opened up to other readers. The next seal must refuse it, not
    // tighten its mode or replace it.
    ASSERT_EQ(::chmod(key_path().c_str(), 0644), 0);
    EXPECT_EQ(failure_of(seal_bytes(Plain, Description)),
              "the sealing key " + key_path().string() + " is not private to this user");
}

}  // namespace
}  // namespace zephrakon::platform
