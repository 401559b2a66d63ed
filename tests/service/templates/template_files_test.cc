/*
 * Checks how a new project gets its files: filling the database login and salts into a WordPress
 * sample configuration, and copying a runtime's folder into a target. Both report failure in their
 * result. The fill refuses a sample that lacks something it has to set, and the copy passes over
 * links and the runtime's own marker file.
 */
#include "service/templates/template_files.h"

#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;
namespace {

namespace fs = std::filesystem;

constexpr const char* Sample = R"(<?php
define( 'DB_NAME', 'database_name_here' );
define( 'DB_USER', 'username_here' );
define( 'DB_PASSWORD', 'password_here' );
define( 'DB_HOST', 'localhost' );
)";

TEST(FillWpConfig, FillsTheLoginAndGivesEachSaltItsOwnPhrase)
{
    std::string sample = Sample;
    for (const char* key : {"AUTH_KEY", "SECURE_AUTH_KEY", "LOGGED_IN_KEY", "NONCE_KEY", "AUTH_SALT",
                            "SECURE_AUTH_SALT", "LOGGED_IN_SALT", "NONCE_SALT"})
        sample += std::string("define( '") + key + "', 'put your unique phrase here' );\n";
    const DatabaseLogin login{3307, "blog", "blog_user", "s3cret"};
    const auto filled = fill_wp_config(sample, login);
    ASSERT_TRUE(filled);
    EXPECT_NE(filled->find("define( 'DB_NAME', 'blog' );"), std::string::npos);
    EXPECT_NE(filled->find("define( 'DB_USER', 'blog_user' );"), std::string::npos);
    EXPECT_NE(filled->find("define( 'DB_PASSWORD', 's3cret' );"), std::string::npos);
    EXPECT_NE(filled->find("define( 'DB_HOST', '127.0.0.1:3307' );"), std::string::npos);
    EXPECT_EQ(filled->find("put your unique phrase here"), std::string::npos);
    // Each of the eight salts got a phrase of its own.
    std::set<std::string> phrases;
    // Group 2 is the phrase. It can't hold a single quote, so a phrase with one in it wouldn't
    // match and the count of eight below would fall short.
    const std::regex salt(R"(_(KEY|SALT)', '([^']*)' \);)");
    for (std::sregex_iterator match(filled->begin(), filled->end(), salt), end; match != end; ++match) {
        EXPECT_EQ((*match)[2].length(), 64);
        phrases.insert((*match)[2]);
    }
    EXPECT_EQ(phrases.size(), 8u);

    std::string no_host = sample;
    no_host.erase(no_host.find("define( 'DB_HOST'"), 40);
    EXPECT_FALSE(fill_wp_config(no_host, login));
    // Sample alone has the four database settings but no salts, and that is refused too.
    EXPECT_FALSE(fill_wp_config(Sample, login));
}

TEST(CopyTemplateFiles, CopiesFilesAndFoldersButNoLinksNorTheMarker)
{
    test::TempFolder temp;
    temp.write("runtime/.zephrakon-runtime.json", "{}");
    temp.write("runtime/index.php", "<?php");
    temp.write("runtime/wp-admin/a.php", "a");
    temp.write("outside/secret", "secret");
    fs::create_directory_symlink(temp / "outside", temp / "runtime/linked");
    fs::create_directories(temp / "runtime/empty");
    fs::create_directories(temp / "target");
    std::string error;
    const auto copied = copy_template_files(temp / "runtime", temp / "target");
    ASSERT_TRUE(copied) << copied.error();
    EXPECT_EQ(test::read_text(temp / "target/wp-admin/a.php"), "a");
    EXPECT_TRUE(fs::is_directory(temp / "target/empty"));
    // symlink_status looks at the entry itself. A plain exists() follows links, so it would miss a
    // copied link whose target is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp / "target/linked")));
    EXPECT_FALSE(fs::exists(temp / "target/.zephrakon-runtime.json"));
    const auto missing = copy_template_files(temp / "missing", temp / "target");
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().starts_with("couldn't copy the files: ")) << missing.error();
    // A known kind gets its display name and the version after a space; an empty version leaves no
    // trailing space.
    EXPECT_EQ(titled_runtime("node", "20"), "Node.js 20");
    EXPECT_EQ(titled_runtime("nginx", ""), "nginx");
}

}  // namespace
}  // namespace zephrakon::service
