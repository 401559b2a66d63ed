/*
 * Checks the naming rules for secrets and the folder that stores them, one file per secret. A name
 * is checked first, then turned into a hexadecimal file name, and the value is written to or read
 * from that file. The tests also hold the store to private modes, to leaving no temporaries and to
 * refusing symbolic links. Write refusals arrive through test::kept as a text in error.
 */
#include "core/secrets/secret_store.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/secrets/secret_names.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

// lstat looks at a link itself rather than at its target. The mask drops the file type but keeps
// the set-id and sticky bits, so a comparison with 0700 is exact. A failed lstat gives 0, which
// matches none of the modes expected here.
unsigned mode_of(const std::filesystem::path& path)
{
    struct stat info { };
    if (::lstat(path.c_str(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

TEST(SecretNames, AcceptedAndRefused)
{
    struct Row {
        const char* name;
        std::string input;
        bool accepted;
    };
    // The length limit follows from the file name, which takes two characters per byte: 127 bytes
    // give 254 and fit the usual 255-byte limit, while 128 give 256.
    const Row rows[] = {
        {"one letter", "a", true},
        {"series login", "mariadb-11.4/root", true},
        {"mixed", "x/y_z-1.2", true},
        {"leading dot", ".a", true},
        {"longest", std::string(127, 'a'), true},
        {"empty", "", false},
        {"leading slash", "/a", false},
        {"double dot", "a..b", false},
        {"dot segment", "a/../b", false},
        {"upper case", "A", false},
        {"blank", "a b", false},
        {"too long for a file name", std::string(128, 'a'), false},
        {"129 bytes", std::string(129, 'a'), false},
        {"non-ASCII", "caf\xc3\xa9", false},
    };
    test::TempFolder folder;
    SecretStore store(secrets_dir(folder.path()));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(check_secret_name(row.input), row.accepted);
        // Refused names must also be stopped by the store itself, so a caller that skips the check
        // can't reach a file with one.
        if (row.accepted)
            continue;
        std::string error;
        EXPECT_FALSE(test::kept(store.write_secret(row.input, "value"), error));
        EXPECT_EQ(error, "bad secret name");
        EXPECT_EQ(store.read_secret(row.input), std::nullopt);
        // A bad name makes the delete fail, unlike a good name that simply isn't stored.
        EXPECT_FALSE(store.delete_secret(row.input));
    }
    // Each byte becomes two hex digits, "m" 6d and "/" 2f, so a name with a slash stays a single
    // file and needs no subfolder.
    EXPECT_EQ(secret_file_name("mariadb-11.4/root"), "6d16f567b209484d298135c1f11bb0a5bd");
}

TEST(SecretStore, WriteReadReplaceDeleteAcrossStoreObjects)
{
    test::TempFolder folder;
    std::filesystem::path secrets = secrets_dir(folder.path());
    EXPECT_EQ(secrets, folder / "secrets");
    std::string error;
    // The length is given because the value holds a NUL, at which a plain C string would end. All
    // 7 bytes must come back, including the one that isn't valid UTF-8.
    const std::string binary("pa\0ss\xff\n", 7);
    {
        SecretStore store(secrets);
        EXPECT_FALSE(std::filesystem::exists(secrets)) << "made only by the first write";
        EXPECT_EQ(store.read_secret("mariadb-11.4/root"), std::nullopt);
        ASSERT_TRUE(test::kept(store.write_secret("mariadb-11.4/root", binary), error)) << error;
        ASSERT_TRUE(test::kept(store.write_secret("phpmyadmin/blowfish", "key"), error)) << error;
    }
    // A new store object, as after a restart of the service, finds the same secrets.
    SecretStore store(secrets);
    EXPECT_EQ(store.read_secret("mariadb-11.4/root"), binary);
    EXPECT_EQ(store.read_secret("phpmyadmin/blowfish"), "key");

    ASSERT_TRUE(test::kept(store.write_secret("mariadb-11.4/root", "second"), error)) << error;
    EXPECT_EQ(store.read_secret("mariadb-11.4/root"), "second");
    // An empty secret is a stored value and must stay distinct from a missing one, which reads as
    // nullopt.
    ASSERT_TRUE(test::kept(store.write_secret("mariadb-11.4/root", ""), error)) << error;
    EXPECT_EQ(store.read_secret("mariadb-11.4/root"), std::optional<std::string>(""));

    EXPECT_EQ(mode_of(secrets), 0700u);
    auto file = secrets / secret_file_name("mariadb-11.4/root");
    EXPECT_EQ(mode_of(file), 0600u);
    // The first name was written three times and the second once, so two files remain if replacing
    // leaves nothing behind.
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(secrets)) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 2u) << "no temporaries left behind";

    EXPECT_TRUE(store.delete_secret("mariadb-11.4/root"));
    EXPECT_EQ(store.read_secret("mariadb-11.4/root"), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(store.delete_secret("mariadb-11.4/root")) << "deleting what isn't there is fine";
    EXPECT_EQ(store.read_secret("phpmyadmin/blowfish"), "key");

    std::string longest(127, 'z');
    // This proves that the longest accepted name also works on disk, with any temporary the write
    // needs.
    ASSERT_TRUE(test::kept(store.write_secret(longest, "long"), error)) << error;
    EXPECT_EQ(store.read_secret(longest), "long");
}

TEST(SecretStore, DeleteWithoutAFolderIsFine)
{
    test::TempFolder folder;
    SecretStore store(secrets_dir(folder.path()));
    EXPECT_TRUE(store.delete_secret("a"));
    // A delete must not create the folder as a side effect.
    EXPECT_FALSE(std::filesystem::exists(store.folder()));
}

TEST(SecretStore, WideFolderIsNarrowedAndLinksAreNotFollowed)
{
    test::TempFolder folder;
    std::filesystem::path secrets = folder / "secrets";
    std::filesystem::create_directories(secrets);
    // The folder starts open to everybody; the next write has to narrow it to its owner.
    std::filesystem::permissions(secrets, std::filesystem::perms::all);
    SecretStore store(secrets);
    std::string error;
    ASSERT_TRUE(test::kept(store.write_secret("a", "one"), error)) << error;
    EXPECT_EQ(mode_of(secrets), 0700u);

    // A secret's file replaced by a link to another file is not read through the link.
    auto elsewhere = folder.write("elsewhere", "planted");
    auto file = secrets / secret_file_name("a");
    std::filesystem::remove(file);
    std::filesystem::create_symlink(elsewhere, file);
    EXPECT_EQ(store.read_secret("a"), std::nullopt);

    // Nor is a secrets folder that is itself a link.
    std::filesystem::path target = folder / "target";
    std::filesystem::create_directories(target);
    std::filesystem::path linked = folder / "linked";
    std::filesystem::create_symlink(target, linked);
    SecretStore through_link(linked);
    EXPECT_FALSE(test::kept(through_link.write_secret("a", "one"), error));
    // 20 is ENOTDIR on Linux: the link isn't accepted as a folder although its target is one.
    EXPECT_EQ(error, "the secret store refused to save it (20)");
    EXPECT_TRUE(std::filesystem::is_empty(target));
    EXPECT_EQ(through_link.read_secret("a"), std::nullopt);
}

TEST(SecretStore, UnwritableFolderIsRefusedWithTheErrorNumber)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes anywhere";
    test::TempFolder folder;
    std::filesystem::path locked = folder / "locked";
    std::filesystem::create_directories(locked);
    // The folder can be entered and listed but not changed, so "secrets" can't be created inside
    // it. The write then fails with 13, which is EACCES.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    SecretStore store(locked / "secrets");
    std::string error;
    EXPECT_FALSE(test::kept(store.write_secret("a", "one"), error));
    EXPECT_EQ(error, "the secret store refused to save it (13)");
}

}  // namespace
}  // namespace zephrakon::core
