#include "core/apache/custom_conf_file.h"

#include <gtest/gtest.h>

#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

TEST(CustomConfFile, StarterTextCountsAsEmpty)
{
    test::TempFolder data;
    EXPECT_EQ(custom_conf_starter().size(), 496U);
    EXPECT_EQ(read_custom_conf(data.path()), "");

    std::string error;
    ASSERT_TRUE(test::kept(ensure_custom_conf(data.path()), error)) << error;
    EXPECT_EQ(test::read_text(data / "apache/custom.conf"), custom_conf_starter());
    EXPECT_EQ(read_custom_conf(data.path()), "");

    const std::string edited = std::string(custom_conf_starter()) + " ";
    data.write("apache/custom.conf", edited);
    EXPECT_EQ(read_custom_conf(data.path()), edited);
    ASSERT_TRUE(test::kept(ensure_custom_conf(data.path()), error));
    EXPECT_EQ(test::read_text(data / "apache/custom.conf"), edited);  // never rewritten

    data.write("apache/custom.conf", std::string(CustomConfLimit + 1, '#'));
    EXPECT_EQ(read_custom_conf(data.path()), "");
}

TEST(CustomConfFile, AnythingAtThePathIsLeftAlone)
{
    test::TempFolder data;
    std::filesystem::create_directories(data / "apache");
    std::filesystem::create_symlink(data / "elsewhere.conf", data / "apache/custom.conf");
    std::string error;
    EXPECT_TRUE(test::kept(ensure_custom_conf(data.path()), error));
    EXPECT_FALSE(std::filesystem::exists(data / "elsewhere.conf"));

    data.write("elsewhere.conf", "Header set X 1\n");
    EXPECT_EQ(read_custom_conf(data.path()), "Header set X 1\n");  // a link is followed
}

TEST(CustomConfFile, FolderThatCantBeMade)
{
    test::TempFolder data;
    data.write("apache", "a file where the folder goes");
    std::string error;
    EXPECT_FALSE(test::kept(ensure_custom_conf(data.path()), error));
    EXPECT_EQ(error, "can't make " + (data / "apache").string() + ": Not a directory");
}

}  // namespace
}  // namespace zephrakon::core
